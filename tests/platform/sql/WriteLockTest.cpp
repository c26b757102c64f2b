#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SqlBackends.h"
#include "sql/QtSqlConnection.h"
#include "sql/SqlSession.h"
#include "sql/WriteLock.h"

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

class WriteLockTest : public SqlBackendTest {
 protected:
  // How a writer begins its transaction on its own session.
  using BeginFunction = std::function<void(sql::QtSqlConnection&, sql::SqlSession&)>;

  // kWriters writers at once, each on a login of its own in a thread of its
  // own, each kRounds times: begin, read the highest number, wait a moment,
  // write the next one, commit. Returns the numbers written and every error.
  std::pair<std::multiset<std::string>, std::vector<std::string>> WriteAtOnce(const BeginFunction& begin) {
    Connect()->Execute("CREATE TABLE NUMBERS (N INTEGER)");
    std::vector<std::string> errors(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        try {
          auto session = std::make_shared<sql::SqlSession>(backend->source, "VELMORA", user, password);
          sql::QtSqlConnection connection(session, {}, {});
          for (int round = 0; round < kRounds; ++round) {
            begin(connection, *session);
            auto highest = connection.Execute("SELECT MAX(N) FROM NUMBERS WHERE N >= ?", {std::int64_t{0}});
            const std::string text = highest->Next() ? highest->Value(std::size_t{0}) : "";
            highest.reset();
            // Long enough for a writer that is not kept out to read the same.
            std::this_thread::sleep_for(2ms);
            connection.Execute("INSERT INTO NUMBERS (N) VALUES (?)",
                               {std::int64_t{text.empty() ? 1 : std::stoll(text) + 1}});
            connection.Commit();
          }
        } catch (const std::exception& error) {
          errors[static_cast<std::size_t>(w)] = error.what();
        }
      });
    }
    for (std::thread& writer : writers) writer.join();
    std::multiset<std::string> numbers;
    auto rows = Connect()->Execute("SELECT N FROM NUMBERS");
    while (rows->Next()) numbers.insert(rows->Value(std::size_t{0}));
    std::erase(errors, "");
    return {numbers, errors};
  }

  static std::multiset<std::string> OneToAll() {
    std::multiset<std::string> all;
    for (int n = 1; n <= kWriters * kRounds; ++n) all.insert(std::to_string(n));
    return all;
  }

  static constexpr int kWriters = 4;
  static constexpr int kRounds = 8;
};

// Every back end lets one BeginWrite transaction in at a time, so that the
// highest number read is still the highest when the next is written.
TEST_P(WriteLockTest, BeginWriteKeepsWritersOneAtATime) {
  const auto [numbers, errors] =
      WriteAtOnce([](sql::QtSqlConnection& connection, sql::SqlSession&) { connection.BeginWrite(); });
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  EXPECT_EQ(numbers, OneToAll());
}

// The lock row, which other databases get, does the same on every back end,
// and sessions that find no lock table at once make one between them.
TEST_P(WriteLockTest, TheLockRowKeepsWritersOneAtATime) {
  const auto [numbers, errors] = WriteAtOnce([](sql::QtSqlConnection& connection, sql::SqlSession& session) {
    sql::EnsureLockRow(session);
    connection.Begin();
    sql::TakeLockRow(session);
  });
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  EXPECT_EQ(numbers, OneToAll());
  auto rows = Connect()->Execute("SELECT LOCK_NAME, TIMES_TAKEN FROM VELMORA_LOCKS");
  ASSERT_TRUE(rows->Next());
  EXPECT_EQ(rows->Value(std::size_t{0}), "REGISTRATION");
  EXPECT_EQ(rows->Value(1), std::to_string(kWriters * kRounds));
  EXPECT_FALSE(rows->Next());
}

// Without a lock the same writers on PostgreSQL write a number twice: the
// cases above can fail. (SQLite's writers that read first lock each other
// out instead, which is what BEGIN IMMEDIATE is for.)
class PostgresWriters : public WriteLockTest {};
TEST_P(PostgresWriters, WithoutALockWriteANumberTwice) {
  const auto [numbers, errors] =
      WriteAtOnce([](sql::QtSqlConnection& connection, sql::SqlSession&) { connection.Begin(); });
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  EXPECT_NE(numbers, OneToAll());
}

// A failed lock ends the transaction it began: the connection begins anew.
TEST_P(WriteLockTest, BeginWriteOnAFreshDatabaseAndAfterARollback) {
  auto connection = Connect();
  connection->Execute("CREATE TABLE NUMBERS (N INTEGER)");
  connection->BeginWrite();
  connection->Execute("INSERT INTO NUMBERS (N) VALUES (?)", {std::int64_t{1}});
  connection->Rollback();
  connection->BeginWrite();
  connection->Execute("INSERT INTO NUMBERS (N) VALUES (?)", {std::int64_t{2}});
  connection->Commit();
  connection->MakeCommitsDurable();
  auto rows = Connect()->Execute("SELECT N FROM NUMBERS");
  ASSERT_TRUE(rows->Next());
  EXPECT_EQ(rows->Value(std::size_t{0}), "2");
  EXPECT_FALSE(rows->Next());
}

// SQLite's commits are synced through the database's own file, as SQLite
// names it through either driver: with the file's folder moved away, the
// sync names the file it cannot reach.
class SqliteCommits : public WriteLockTest {};
TEST_P(SqliteCommits, AreSyncedThroughTheDatabaseFile) {
  auto connection = Connect();
  connection->Execute("CREATE TABLE NUMBERS (N INTEGER)");
  connection->MakeCommitsDurable();
  const std::filesystem::path away = dir.path().string() + " away";
  std::filesystem::rename(dir.path(), away);
  std::string failure;
  try {
    connection->MakeCommitsDurable();
  } catch (const DatabaseError& error) {
    failure = error.what();
  }
  std::filesystem::rename(away, dir.path());
  EXPECT_NE(failure.find("Cannot sync " + (dir / "velmora db.sqlite").string() + " of data source 'VELMORA': "),
            std::string::npos)
      << failure;
}

// On PostgreSQL the writers read what the one before them committed also
// where the database's transactions are repeatable read by default: a
// snapshot of the whole transaction would be taken before the lock.
TEST_P(PostgresWriters, BeginWriteReadsWhatThePreviousWriterCommittedAtAnyDefaultLevel) {
  Connect()->Execute("ALTER DATABASE " + backend->scratch->Name() +
                     " SET default_transaction_isolation TO 'repeatable read'");
  const auto [numbers, errors] =
      WriteAtOnce([](sql::QtSqlConnection& connection, sql::SqlSession&) { connection.BeginWrite(); });
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  EXPECT_EQ(numbers, OneToAll());
}

// A login that may not create the lock table is told why, and what the
// database's administrator creates once.
TEST_P(PostgresWriters, ALockRowThatCannotBeMadeIsToldWithTheStatementsToMakeIt) {
  // Tables would go to the system catalogue, which no login but its owner may change.
  Connect()->Execute("ALTER DATABASE " + backend->scratch->Name() + " SET search_path TO pg_catalog");
  sql::SqlSession session(backend->source, "VELMORA", user, password);
  try {
    sql::EnsureLockRow(session);
    ADD_FAILURE() << "made";
  } catch (const DatabaseError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("Data source 'VELMORA' has no lock row that keeps registrations one at a time, and it could "
                        "not be made ("),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("permission denied"), std::string::npos) << text;
    EXPECT_NE(text.find("Create it once with: CREATE TABLE VELMORA_LOCKS (LOCK_NAME VARCHAR(64) NOT NULL PRIMARY "
                        "KEY, TIMES_TAKEN INTEGER NOT NULL); INSERT INTO VELMORA_LOCKS (LOCK_NAME, TIMES_TAKEN) "
                        "VALUES ('REGISTRATION', 0)"),
              std::string::npos)
        << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, WriteLockTest, ::testing::ValuesIn(kAllBackends), BackendTestName);
INSTANTIATE_TEST_SUITE_P(Backends, SqliteCommits, ::testing::Values(Backend::Sqlite, Backend::OdbcSqlite),
                         BackendTestName);
INSTANTIATE_TEST_SUITE_P(Backends, PostgresWriters, ::testing::Values(Backend::Postgres, Backend::OdbcPostgres),
                         BackendTestName);

}  // namespace
}  // namespace velmora::test
