#include "host/RecoverDuplications.h"

#include <memory>

#include "files/PathParts.h"
#include "fs/DriveMap.h"
#include "host/DocumentStore.h"
#include "host/SessionFolder.h"
#include "journal/InstallationJournal.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::host {

journal::RegisteredUid RegisteredUidLookup(Database& database, ConnectionValues connection) {
  auto store = std::make_shared<DocumentStore>(database, std::move(connection));
  return [store](const std::string& path) { return store->FindUidByFile(FileNamePart(path), DirectoryPart(path)); };
}

std::vector<journal::RecoveredRun> RecoverDuplications(const install::InstallationConfig& config,
                                                       const journal::RecoveryProgress& progress) {
  SessionFolder::RemoveDead(SessionFolder::Places(config.tempFolder));
  const fs::DriveMap drives(config.drives);
  sql::QtSqlDatabase database(config.dataSources);
  const ConnectionValues connection{config.databaseSource, config.databaseUser, install::ReadDatabasePassword(config)};
  // The store and its connection go before the database does.
  return journal::RecoverDeadRuns(journal::JournalFolder(config.root), drives,
                                  RegisteredUidLookup(database, connection), progress);
}

}  // namespace velmora::host
