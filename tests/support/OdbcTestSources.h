#pragma once

// ODBC data sources for tests, described in a folder's own odbc.ini as an
// installation describes them. Each DSN names its driver library by path, so
// that no odbcinst.ini is needed and the drivers of /etc stay out of it; DSN
// names are unique, because unixODBC keeps what it read of odbc.ini for a while.

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "PostgresTestServer.h"
#include "sql/DataSource.h"
#include "sql/OdbcConfiguration.h"

namespace velmora::test {

inline constexpr std::string_view kPostgresOdbcDriver = "psqlodbcw.so";     // Debian's odbc-postgresql
inline constexpr std::string_view kSqliteOdbcDriver = "libsqlite3odbc.so";  // Debian's libsqliteodbc

// The driver library of that name where Debian and others install ODBC drivers.
inline std::optional<std::filesystem::path> FindOdbcDriver(std::string_view library) {
  std::error_code error;
  for (const char* root : {"/usr/lib", "/usr/local/lib", "/usr/lib64"}) {
    for (const std::filesystem::path& folder : {std::filesystem::path(root) / "odbc", std::filesystem::path(root)}) {
      if (std::filesystem::is_regular_file(folder / library, error)) return folder / library;
    }
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
      const std::filesystem::path candidate = entry.path() / "odbc" / library;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
  }
  return std::nullopt;
}

// FindOdbcDriver, reporting its absence on the running test: skipped, or a
// failure under CI, as for the PostgreSQL server.
inline void ReportNoOdbcDriver(std::string_view library) {
  const std::string why = "no ODBC driver " + std::string(library) + " (packages odbc-postgresql, libsqliteodbc)";
  const char* ci = std::getenv("CI");
  if (ci != nullptr && *ci != '\0') {
    GTEST_FAIL() << why;
  } else {
    GTEST_SKIP() << why;
  }
}
inline std::optional<std::filesystem::path> OdbcDriverOrSkip(std::string_view library) {
  std::optional<std::filesystem::path> driver = FindOdbcDriver(library);
  if (!driver) ReportNoOdbcDriver(library);
  return driver;
}

// A DSN name of its own for this process.
inline std::string UniqueDsnName(std::string_view stem) {
  static std::atomic<int> counter{0};
  return std::string(stem) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// Appends a DSN to folder/odbc.ini; the data source names it.
inline sql::DataSource AddOdbcDsn(const std::filesystem::path& folder, const std::string& dsn,
                                  const std::filesystem::path& driver, const std::string& attributes) {
  std::ofstream out(folder / sql::OdbcIniFile, std::ios::app);
  out << "[" << dsn << "]\nDriver = " << driver.string() << "\n" << attributes << "\n";
  out.close();
  if (!out) throw std::runtime_error("cannot write " + (folder / sql::OdbcIniFile).string());
  sql::DataSource source;
  source.driver = "QODBC";
  source.database = dsn;
  source.baseFolder = folder;
  return source;
}

// A DSN for the database of a PostgreSQL login through psqlODBC. Booleans are
// reported as numbers, as the native driver does.
inline sql::DataSource AddPostgresOdbcDsn(const std::filesystem::path& folder, const PostgresLogin& login,
                                          const std::filesystem::path& driver) {
  return AddOdbcDsn(folder, UniqueDsnName("VELMORA_PG"), driver,
                    "Servername = " + login.source.host + "\nPort = " + std::to_string(login.source.port) +
                        "\nDatabase = " + login.source.database + "\nBoolsAsChar = 0\n");
}

// A DSN for an SQLite database file through the SQLite ODBC driver.
inline sql::DataSource AddSqliteOdbcDsn(const std::filesystem::path& folder, const std::filesystem::path& file,
                                        const std::filesystem::path& driver) {
  return AddOdbcDsn(folder, UniqueDsnName("VELMORA_SQLITE"), driver, "Database = " + file.string() + "\n");
}

}  // namespace velmora::test
