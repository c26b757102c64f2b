#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "PostgresTestServer.h"
#include "TempDir.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::test {

enum class Backend { Sqlite, Postgres };

inline void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// The same cases on an SQLite file and on a scratch database of the test
// server, both under the data source "VELMORA".
class SqlBackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    sql::DataSource source;
    if (GetParam() == Backend::Sqlite) {
      std::ofstream(dir / "velmora db.sqlite");  // an empty file is an empty database
      source = {"QSQLITE", "velmora db.sqlite", "", 0, "", dir.path()};
      user = "DBA";
    } else {
      const std::optional<PostgresLogin> server = PostgresTestServerOrSkip();
      if (!server) return;
      scratch.emplace(*server);
      source = scratch->Login().source;
      user = scratch->Login().user;
      password = scratch->Login().password;
    }
    database = std::make_unique<sql::QtSqlDatabase>(std::map<std::string, sql::DataSource>{{"VELMORA", source}});
  }

  std::unique_ptr<DatabaseConnection> Connect() { return database->Open("VELMORA", user, password); }
  bool IsPostgres() const { return GetParam() == Backend::Postgres; }

  // Declared before the database, so that it is dropped after every login ends.
  TempDir dir;
  std::optional<ScratchPostgresDatabase> scratch;
  std::unique_ptr<sql::QtSqlDatabase> database;
  std::string user;
  std::string password;
};

}  // namespace velmora::test
