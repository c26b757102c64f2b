#pragma once

// The four ways a test reaches a database: SQLite and PostgreSQL, each
// through its own Qt driver and through ODBC. PostgreSQL is a scratch
// database of the test run's private server.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "OdbcTestSources.h"
#include "PostgresTestServer.h"
#include "sql/DataSource.h"

namespace velmora::test {

enum class DatabaseBackend { Sqlite, Postgres, OdbcPostgres, OdbcSqlite };

inline constexpr DatabaseBackend kAllBackends[] = {DatabaseBackend::Sqlite, DatabaseBackend::Postgres,
                                                   DatabaseBackend::OdbcPostgres, DatabaseBackend::OdbcSqlite};

inline std::string BackendLabel(DatabaseBackend backend) {
  switch (backend) {
    case DatabaseBackend::Sqlite: return "Sqlite";
    case DatabaseBackend::Postgres: return "Postgres";
    case DatabaseBackend::OdbcPostgres: return "OdbcPostgres";
    case DatabaseBackend::OdbcSqlite: return "OdbcSqlite";
  }
  return "?";
}
inline void PrintTo(DatabaseBackend backend, std::ostream* out) { *out << BackendLabel(backend); }
inline std::string BackendTestName(const ::testing::TestParamInfo<DatabaseBackend>& info) {
  return BackendLabel(info.param);
}
inline bool IsPostgresBackend(DatabaseBackend backend) {
  return backend == DatabaseBackend::Postgres || backend == DatabaseBackend::OdbcPostgres;
}

// A database of its own on a back end, with the login that reaches it.
struct BackendDatabase {
  std::optional<ScratchPostgresDatabase> scratch;  // PostgreSQL: dropped with this
  sql::DataSource source;
  std::string user = "DBA";
  std::string password;
};

// The database for data source files in folder (an installation folder): the
// SQLite file sqliteFile there (not made here: SQLite needs it, the SQLite
// ODBC driver makes it), and the ODBC DSNs in folder/odbc.ini. Nothing when
// the server or the driver is missing; the running test is then skipped, or
// failed under CI.
inline std::unique_ptr<BackendDatabase> MakeBackendDatabase(DatabaseBackend backend,
                                                            const std::filesystem::path& folder,
                                                            const std::string& sqliteFile) {
  auto database = std::make_unique<BackendDatabase>();
  database->source = {"QSQLITE", sqliteFile, "", 0, "", folder};
  if (backend == DatabaseBackend::OdbcSqlite) {
    const auto driver = OdbcDriverOrSkip(kSqliteOdbcDriver);
    if (!driver) return nullptr;
    database->source = AddSqliteOdbcDsn(folder, folder / sqliteFile, *driver);
  }
  if (IsPostgresBackend(backend)) {
    const std::optional<PostgresLogin> server = PostgresTestServerOrSkip();
    if (!server) return nullptr;
    database->scratch.emplace(*server);
    const PostgresLogin& login = database->scratch->Login();
    database->source = login.source;
    database->source.baseFolder = folder;
    database->user = login.user;
    database->password = login.password;
    if (backend == DatabaseBackend::OdbcPostgres) {
      const auto driver = OdbcDriverOrSkip(kPostgresOdbcDriver);
      if (!driver) return nullptr;
      database->source = AddPostgresOdbcDsn(folder, login, *driver);
    }
  }
  return database;
}

}  // namespace velmora::test
