/*
 * Opens the installation's database from its configuration, with the refusal check ahead of the
 * connection, and holds both until closed.
 */
#include "install/InstallationDatabase.h"

#include "install/NetworkStorage.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::install {

InstallationDatabase::InstallationDatabase(const InstallationConfig& config)
    : database_(std::make_unique<sql::QtSqlDatabase>(config.dataSources)) {
  RefuseNetworkDatabase(config);
  connection_ = database_->Open(config.databaseSource, config.databaseUser, ReadDatabasePassword(config));
}

InstallationDatabase::~InstallationDatabase() { Close(); }

void InstallationDatabase::Close() {
  // The connection goes before the database that opened it; Connection() must not be called
  // afterwards.
  connection_.reset();
  database_.reset();
}

}  // namespace velmora::install
