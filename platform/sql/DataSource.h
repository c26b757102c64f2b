#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::sql {

// How one data source name reaches a database.
struct DataSource {
  std::string driver;    // "QSQLITE", "QPSQL" or "QODBC"
  std::string database;  // SQLite file (absolute, or relative to baseFolder), PostgreSQL database, or ODBC DSN
  std::string host;      // PostgreSQL: host name or unix socket directory
  int port = 0;          // PostgreSQL: 0 for the default
  std::string options;   // driver connect options
  std::filesystem::path baseFolder;  // the installation folder
};

// The database file of an SQLite data source.
inline std::filesystem::path SqliteFile(const DataSource& source) {
  const std::filesystem::path file(source.database);
  return file.is_absolute() ? file : source.baseFolder / file;
}

// The Qt SQL drivers a data source may name.
inline bool IsSupportedDriver(std::string_view driver) {
  return driver == "QSQLITE" || driver == "QPSQL" || driver == "QODBC";
}

}  // namespace velmora::sql
