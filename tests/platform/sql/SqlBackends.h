#pragma once

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DatabaseBackends.h"
#include "TempDir.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::test {

using Backend = DatabaseBackend;

// The same cases on every back end, under the data source "VELMORA".
class SqlBackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    const std::string file = "velmora db.sqlite";
    if (GetParam() == Backend::Sqlite) std::ofstream(dir / file);  // an empty file is an empty database
    backend = MakeBackendDatabase(GetParam(), dir.path(), file);
    if (!backend) return;
    user = backend->user;
    password = backend->password;
    database =
        std::make_unique<sql::QtSqlDatabase>(std::map<std::string, sql::DataSource>{{"VELMORA", backend->source}});
  }

  std::unique_ptr<DatabaseConnection> Connect() { return database->Open("VELMORA", user, password); }
  bool IsPostgres() const { return IsPostgresBackend(GetParam()); }

  // Declared before the database, so that it is dropped after every login ends.
  TempDir dir;
  std::unique_ptr<BackendDatabase> backend;
  std::unique_ptr<sql::QtSqlDatabase> database;
  std::string user;
  std::string password;
};

}  // namespace velmora::test
