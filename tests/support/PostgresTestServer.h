#pragma once

// The private PostgreSQL server of a test run (tests/support/postgres-server.sh,
// CTest fixture "postgres"). A test executable registered with
// velmora_add_test(... POSTGRES ...) gets VELMORA_TEST_PG_ENV, the path of the
// file with the server's connection values. Link velmora_sql.
//
//   std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
//   if (!server) return;                      // skipped, or failed under CI
//   test::ScratchPostgresDatabase scratch(*server);
//   sql::QtSqlDatabase database({{"VELMORA", scratch.Login().source}});
//   auto connection = database.Open("VELMORA", scratch.Login().user, scratch.Login().password);

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "sql/DataSource.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::test {

struct PostgresLogin {
  sql::DataSource source;  // QPSQL; host is the server's socket directory
  std::string user;
  std::string password;
};

// The server of this test run, or nothing when none was started: the variable
// is not set (the executable runs outside ctest) or the start script found no
// PostgreSQL binaries and wrote no file. Throws std::runtime_error for a file
// that lacks a value.
inline std::optional<PostgresLogin> FindPostgresTestServer() {
  const char* envFile = std::getenv("VELMORA_TEST_PG_ENV");
  if (envFile == nullptr || *envFile == '\0') return std::nullopt;
  std::ifstream in(envFile);
  if (!in) return std::nullopt;
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  const auto value = [&](const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end() || found->second.empty())
      throw std::runtime_error(std::string(envFile) + ": no " + key + " (the file of postgres-server.sh start)");
    return found->second;
  };
  PostgresLogin login;
  login.source.driver = "QPSQL";
  login.source.host = value("PGHOST");
  login.source.port = std::stoi(value("PGPORT"));
  login.source.database = value("PGDATABASE");
  login.user = value("PGUSER");
  login.password = value("PGPASSWORD");
  return login;
}

// Marks the running test skipped because no server runs; under CI (the "CI"
// variable is set) that is a failure, so that a broken server setup never
// passes unnoticed.
inline void ReportNoPostgresServer() {
  const char* ci = std::getenv("CI");
  const char* why =
      "no PostgreSQL test server: run the tests through ctest (fixture \"postgres\") with the PostgreSQL "
      "server binaries installed";
  if (ci != nullptr && *ci != '\0') {
    GTEST_FAIL() << why;  // fatal: a SetUp that reports it keeps the test body from running
  } else {
    GTEST_SKIP() << why;
  }
}

// FindPostgresTestServer, reporting its absence on the running test. Call it
// from a test body or SetUp and return when it gives nothing.
inline std::optional<PostgresLogin> PostgresTestServerOrSkip() {
  std::optional<PostgresLogin> server = FindPostgresTestServer();
  if (!server) ReportNoPostgresServer();
  return server;
}

// A database of its own on the test server, so each test starts clean and
// tests run in parallel against one server. Dropped at the end, also while
// connections to it remain.
class ScratchPostgresDatabase {
 public:
  explicit ScratchPostgresDatabase(const PostgresLogin& server)
      : admin_({{"admin", server.source}}), server_(server), login_(server) {
    std::random_device random;
    name_ = "velmora_scratch_" + std::to_string(::getpid()) + "_" + std::to_string(random() % 1000000000u);
    login_.source.database = name_;
    // The name is made here of letters, digits and "_": no quoting needed.
    Admin()->Execute("CREATE DATABASE " + name_);
  }
  ~ScratchPostgresDatabase() {
    try {
      Admin()->Execute("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& error) {
      ADD_FAILURE() << "cannot drop the scratch database " << name_ << ": " << error.what();
    }
  }
  ScratchPostgresDatabase(const ScratchPostgresDatabase&) = delete;
  ScratchPostgresDatabase& operator=(const ScratchPostgresDatabase&) = delete;

  // The server's login with the scratch database as its database.
  const PostgresLogin& Login() const { return login_; }
  const std::string& Name() const { return name_; }

 private:
  std::unique_ptr<DatabaseConnection> Admin() { return admin_.Open("admin", server_.user, server_.password); }

  sql::QtSqlDatabase admin_;
  PostgresLogin server_;
  PostgresLogin login_;
  std::string name_;
};

}  // namespace velmora::test
