#include "host/RecoverDuplications.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <unordered_map>

#include "files/PathParts.h"
#include "fs/DriveMap.h"
#include "host/DocumentStore.h"
#include "host/SessionFolder.h"
#include "install/NetworkStorage.h"
#include "install/Schema.h"
#include "journal/InstallationJournal.h"
#include "sql/QtSqlDatabase.h"
#include "text/UpperCaseKey.h"

namespace velmora::host {

namespace {

namespace schema = install::schema;

// A recovery asks of every copy of a run. The first questions go to the
// store one by one; one that asks more than a few reads the file columns of
// the whole table once and answers from them, so that a run of many
// thousand copies costs one pass over the table rather than one each (a
// spelling in another case cannot use the table's index).
class RegisteredFiles {
 public:
  RegisteredFiles(Database& database, ConnectionValues connection) : store_(database, std::move(connection)) {}

  std::optional<std::int64_t> Find(const std::string& path) {
    if (++asked_ <= kAskedOneByOne) return store_.FindUidByFile(FileNamePart(path), DirectoryPart(path));
    if (!all_) ReadAll();
    const auto found = all_->find(UpperCaseKey(DirectoryPart(path)) + UpperCaseKey(FileNamePart(path)));
    return found == all_->end() ? std::nullopt : std::optional<std::int64_t>(found->second);
  }

 private:
  static constexpr std::size_t kAskedOneByOne = 64;

  void ReadAll() {
    static const std::string text = fmt::format("SELECT {}, {}, {} FROM {}", schema::UniqueId, schema::FileDirectory,
                                                schema::FileName, schema::DocumentTable);
    all_.emplace();
    const auto rows = store_.Connection().Execute(text, {});
    while (rows->Next()) {
      const std::string uidText = rows->Value(std::size_t{0});
      std::int64_t uid = 0;
      const auto [end, error] = std::from_chars(uidText.data(), uidText.data() + uidText.size(), uid);
      if (error != std::errc() || end != uidText.data() + uidText.size())
        throw DatabaseError(fmt::format("The document table holds a unique ID that is not a number: \"{}\"", uidText));
      // The lowest unique ID of a file, as the store answers.
      const auto [at, added] =
          all_->try_emplace(UpperCaseKey(rows->Value(std::size_t{1})) + UpperCaseKey(rows->Value(std::size_t{2})), uid);
      if (!added && uid < at->second) at->second = uid;
    }
  }

  DocumentStore store_;
  std::size_t asked_ = 0;
  std::optional<std::unordered_map<std::string, std::int64_t>> all_;
};

}  // namespace

journal::RegisteredUid RegisteredUidLookup(Database& database, ConnectionValues connection) {
  auto files = std::make_shared<RegisteredFiles>(database, std::move(connection));
  return [files](const std::string& path) { return files->Find(path); };
}

std::vector<journal::RecoveredRun> RecoverDuplications(const install::InstallationConfig& config,
                                                       const journal::RecoveryProgress& progress) {
  install::RefuseNetworkDatabase(config);
  install::RefuseNetworkFolder(journal::JournalFolder(config.root), install::LockedFolder::Journals);
  // The dead sessions' temporary folders go, as at the start; those of
  // other workstations stay and are told.
  const std::vector<std::string> others = SessionFolder::RemoveDead(SessionFolder::Places(config.tempFolder));
  const fs::DriveMap drives(config.drives);
  sql::QtSqlDatabase database(config.dataSources);
  const ConnectionValues connection{config.databaseSource, config.databaseUser, install::ReadDatabasePassword(config)};
  // The store and its connection go before the database does.
  std::vector<journal::RecoveredRun> runs = journal::RecoverDeadRuns(
      journal::JournalFolder(config.root), drives, RegisteredUidLookup(database, connection), progress);
  for (const std::string& text : others) runs.push_back({text, "", true});
  return runs;
}

}  // namespace velmora::host
