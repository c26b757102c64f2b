#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "PostgresTestServer.h"
#include "TempDir.h"
#include "pdm/ConnectionValues.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::test {

enum class DatabaseKind { Sqlite, Postgres };

inline std::string DatabaseKindName(DatabaseKind kind) { return kind == DatabaseKind::Sqlite ? "Sqlite" : "Postgres"; }
inline void PrintTo(DatabaseKind kind, std::ostream* out) { *out << DatabaseKindName(kind); }

// A fresh, empty database reached through the data source "VELMORA".
struct TestDatabase {
  TempDir folder;
  std::unique_ptr<ScratchPostgresDatabase> scratch;
  std::unique_ptr<Database> database;
  ConnectionValues values;
};

// Nothing when no PostgreSQL test server runs (the running test is then
// marked skipped, or failed under CI).
inline std::unique_ptr<TestDatabase> OpenDatabase(DatabaseKind kind) {
  auto test = std::make_unique<TestDatabase>();
  sql::DataSource source;
  source.baseFolder = test->folder.path();
  if (kind == DatabaseKind::Sqlite) {
    source.driver = "QSQLITE";
    source.database = "pdm.sqlite";
    std::ofstream(test->folder / "pdm.sqlite");  // an empty file is an empty database
  } else {
    const auto server = PostgresTestServerOrSkip();
    if (!server) return nullptr;
    test->scratch = std::make_unique<ScratchPostgresDatabase>(*server);
    source = test->scratch->Login().source;
    test->values.user = test->scratch->Login().user;
    test->values.password = test->scratch->Login().password;
  }
  test->database = std::make_unique<sql::QtSqlDatabase>(std::map<std::string, sql::DataSource>{{"VELMORA", source}});
  return test;
}

}  // namespace velmora::test
