#include "sql/SqliteFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

#include "pdm/Database.h"
#include "sql/SqlSession.h"

namespace velmora::sql {
namespace {

// fsync of a file or folder; a file that is not there (no log) needs none.
void Sync(const SqlSession& session, const std::filesystem::path& path, bool mayBeMissing) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (mayBeMissing && errno == ENOENT) return;
    throw DatabaseError(fmt::format("Cannot sync {} of data source '{}': {}", path.string(), session.SourceName(),
                                    std::strerror(errno)));
  }
  const int synced = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (synced != 0)
    throw DatabaseError(fmt::format("Cannot sync {} of data source '{}': {}", path.string(), session.SourceName(),
                                    std::strerror(error)));
}

}  // namespace

void SyncSqliteFiles(SqlSession& session) {
  // The file as SQLite opened it, through whichever driver.
  QSqlQuery list(session.Db());
  if (!list.exec("PRAGMA database_list"))
    throw DatabaseError(session.StatementError(list.lastError(), "PRAGMA database_list"));
  QString name;
  while (list.next())
    if (list.value(1).toString() == "main") name = list.value(2).toString();
  if (name.isEmpty()) return;
  const std::filesystem::path file(QFile::encodeName(name).toStdString());
  Sync(session, file, false);
  Sync(session, file.string() + "-wal", true);
  Sync(session, file.has_parent_path() ? file.parent_path() : std::filesystem::path("."), false);
}

}  // namespace velmora::sql
