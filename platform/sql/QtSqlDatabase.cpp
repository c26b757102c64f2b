/*
 * Opens connections by data source name, taking an idle session from the pool if the same login
 * left one and logging in otherwise. Each session goes out wrapped in a handle that knows the pool
 * and the key to return it under.
 */
#include "sql/QtSqlDatabase.h"

#include <fmt/format.h>

#include "sql/ConnectionPool.h"
#include "sql/QtSqlConnection.h"

namespace velmora::sql {

QtSqlDatabase::QtSqlDatabase(std::map<std::string, DataSource> sources)
    : sources_(std::move(sources)), pool_(std::make_shared<ConnectionPool>()) {}

// Handles still open keep their sessions; they close them when they go.
QtSqlDatabase::~QtSqlDatabase() = default;

std::unique_ptr<DatabaseConnection> QtSqlDatabase::Open(const std::string& source, const std::string& user,
                                                        const std::string& password) {
  const auto found = sources_.find(source);
  if (found == sources_.end()) {
    throw DatabaseError(fmt::format(
        "Unknown data source '{}': describe it in a [data_sources.{}] table of the installation configuration "
        "(installation.toml)",
        source, source));
  }
  LoginKey key{source, user, password};
  std::shared_ptr<SqlSession> session = pool_->Take(key);
  if (!session) {
    session = std::make_shared<SqlSession>(found->second, source, user, password);
    if (session->IsSqlite()) {
      // The first login of a source creates its lock wait and later ones share it; a pooled
      // session already has its own installed.
      std::shared_ptr<LockWait>& wait = lockWaits_[source];
      if (!wait) wait = std::make_shared<LockWait>(LockWait::LimitOf(found->second));
      session->UseLockWait(wait);
    }
    // Reached only after a successful login, as the session's constructor throws on failure.
    pool_->NoteLogin();
  }
  return std::make_unique<QtSqlConnection>(std::move(session), pool_, std::move(key));
}

std::size_t QtSqlDatabase::LoginCount() const { return pool_->Logins(); }

}  // namespace velmora::sql
