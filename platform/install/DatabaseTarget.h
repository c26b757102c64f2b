#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "install/InstallationConfig.h"
#include "sql/DataSource.h"

namespace velmora::install {

// Where a new installation keeps its PDM database: by default the embedded
// SQLite file in the installation folder; otherwise a PostgreSQL server or an
// ODBC data source, on which the installation creates the tables and rows.
struct DatabaseTarget {
  std::optional<sql::DataSource> source;  // the data source VELMORA; its files are found from the installation folder
  std::string user;                       // database_user; empty keeps "DBA"
  std::filesystem::path passwordFile;     // password_file; empty for none (the variable alone)
};

// Puts the target into the configuration of the installation in config.root.
// Throws InstallationError for a driver other than QSQLITE, QPSQL and QODBC or
// a source without a database.
void ApplyDatabaseTarget(InstallationConfig& config, const DatabaseTarget& target);

}  // namespace velmora::install
