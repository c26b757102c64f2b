/*
 * Exercises the life of a login: finding its data source, opening it, reusing it with the columns
 * and statements kept on it, and dropping it once it is dead. Each Open returns a handle, and
 * letting go of the handle gives the login back for the next Open with equal values. LoginCount
 * therefore shows whether a test really met a reused login or a fresh one. The SQLite tests work
 * in a temporary folder; those that need a PostgreSQL server return early without one.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PostgresTestServer.h"
#include "TempDir.h"
#include "sql/QtSqlDatabase.h"
#include "sql/SqlText.h"

namespace velmora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Returns the message of a failing Open. A login that succeeds is recorded as a test failure, and
// the empty text returned then fails the HasSubstr checks too.
std::string OpenError(sql::QtSqlDatabase& database, const std::string& source, const std::string& user,
                      const std::string& password) {
  try {
    database.Open(source, user, password);
  } catch (const DatabaseError& error) {
    return error.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

TEST(QtSqlDatabaseTest, UnknownDataSourceSaysWhereToDescribeIt) {
  sql::QtSqlDatabase database({});
  const std::string message = OpenError(database, "NOPE", "DBA", "secret");
  EXPECT_THAT(message, HasSubstr("Unknown data source 'NOPE'"));
  EXPECT_THAT(message, HasSubstr("[data_sources.NOPE]"));
  EXPECT_THAT(message, HasSubstr("installation.toml"));
}

TEST(QtSqlDatabaseTest, AMissingSqliteFileIsAnErrorAndStaysMissing) {
  TempDir dir;
  // VELMORA names a file that is not there, relative to the base folder. FOLDER gives the path of
  // an existing directory, which must be refused as well because it is no database file.
  sql::QtSqlDatabase database({{"VELMORA", {"QSQLITE", "missing.db", "", 0, "", dir.path()}},
                               {"FOLDER", {"QSQLITE", dir.path().string(), "", 0, "", {}}}});
  const std::string message = OpenError(database, "VELMORA", "DBA", "");
  EXPECT_THAT(message, HasSubstr("'VELMORA'"));
  EXPECT_THAT(message, HasSubstr((dir / "missing.db").string()));
  // SQLite by default creates a missing file when it opens it, which would turn a mistyped path
  // into an empty database.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.db"));
  EXPECT_THAT(OpenError(database, "FOLDER", "DBA", ""), HasSubstr("does not exist"));
}

TEST(QtSqlDatabaseTest, ASqliteFileIsFoundRelativeToTheInstallation) {
  TempDir dir;
  std::filesystem::create_directory(dir / "data");
  // An empty file is a valid SQLite database without tables, so it is enough for Open to find.
  dir.Write("data/velmora.db", "");
  sql::QtSqlDatabase database({{"VELMORA", {"QSQLITE", "data/velmora.db", "", 0, "", dir.path()}}});
  database.Open("VELMORA", "DBA", "")->Execute("CREATE TABLE T (A INTEGER)");
  // The file grows only if the table was created in this very file, and not in one found relative
  // to the working directory.
  EXPECT_GT(std::filesystem::file_size(dir / "data" / "velmora.db"), 0u);
}

// The columns are kept per login between reads, but never past a change of
// the schema, made on the login itself or by anyone else.
TEST(QtSqlDatabaseTest, TableColumnsFollowEveryChangeOfTheSchema) {
  TempDir dir;
  dir.Write("velmora.db", "");
  const std::map<std::string, sql::DataSource> sources{{"VELMORA", {"QSQLITE", "velmora.db", "", 0, "", dir.path()}}};
  sql::QtSqlDatabase mine(sources);
  // A second QtSqlDatabase has logins of its own, so its ALTER TABLE reaches the first one only
  // through the file.
  sql::QtSqlDatabase theirs(sources);
  // The handle lives only for the loop, so the login is free again before the next call opens one.
  const auto names = [&mine] {
    std::vector<std::string> found;
    for (const Column& column : mine.Open("VELMORA", "DBA", "")->TableColumns("T")) found.push_back(column.name);
    return found;
  };
  mine.Open("VELMORA", "DBA", "")->Execute("CREATE TABLE T (A INTEGER)");
  EXPECT_EQ(names(), std::vector<std::string>{"A"});
  EXPECT_EQ(names(), std::vector<std::string>{"A"});
  theirs.Open("VELMORA", "DBA", "")->Execute("ALTER TABLE T ADD COLUMN B TEXT");
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
  mine.Open("VELMORA", "DBA", "")->Execute("ALTER TABLE T RENAME COLUMN A TO C");
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "B"}));
  // One login served all the reads. A fresh login would have read the new schema anyway and proved
  // nothing about the kept columns.
  EXPECT_EQ(mine.LoginCount(), 1u);
}

// A statement run again is the one kept from before, with the columns of
// its last result, unless a change of the schema changed what it selects.
TEST(QtSqlDatabaseTest, AStatementRunAgainGivesTheColumnsOfTheSchemaAsItIsNow) {
  TempDir dir;
  dir.Write("velmora.db", "");
  const std::map<std::string, sql::DataSource> sources{{"VELMORA", {"QSQLITE", "velmora.db", "", 0, "", dir.path()}}};
  sql::QtSqlDatabase mine(sources);
  sql::QtSqlDatabase theirs(sources);
  mine.Open("VELMORA", "DBA", "")->Execute("CREATE TABLE T (A INTEGER, B TEXT)");
  mine.Open("VELMORA", "DBA", "")->Execute("INSERT INTO T VALUES (1, 'x')");
  // Describes each column as its name with ":n" for numeric or ":t" for text, and checks the row's
  // value by column name.
  const auto columns = [&mine](const std::string& value) {
    std::vector<std::string> found;
    const auto rows = mine.Open("VELMORA", "DBA", "")->Execute("SELECT * FROM T WHERE A = ?", {std::int64_t{1}});
    for (const Column& column : rows->Columns())
      found.push_back(column.name + (column.kind == ColumnKind::Numeric ? ":n" : ":t"));
    EXPECT_TRUE(rows->Next());
    // The name to read by follows the columns just found: "b" while the second is "B:t", and "c"
    // after the rename, so a stale column list would show here too.
    EXPECT_EQ(rows->Value(found.size() == 2 && found[1] == "B:t" ? "b" : "c"), value);
    return found;
  };
  EXPECT_EQ(columns("x"), (std::vector<std::string>{"A:n", "B:t"}));
  EXPECT_EQ(columns("x"), (std::vector<std::string>{"A:n", "B:t"}));
  theirs.Open("VELMORA", "DBA", "")->Execute("ALTER TABLE T RENAME COLUMN B TO C");
  EXPECT_EQ(columns("x"), (std::vector<std::string>{"A:n", "C:t"}));
  EXPECT_EQ(mine.LoginCount(), 1u);
}

TEST(QtSqlDatabaseTest, AnUnknownDriverIsNamed) {
  sql::QtSqlDatabase database({{"VELMORA", {"QMYSQL9", "x", "", 0, "", {}}}});
  EXPECT_THAT(OpenError(database, "VELMORA", "DBA", ""), HasSubstr("QMYSQL9"));
}

TEST(QtSqlDatabaseTest, AWrongPasswordIsRefusedWithoutEchoingIt) {
  const std::optional<PostgresLogin> server = PostgresTestServerOrSkip();
  if (!server) return;
  sql::QtSqlDatabase database({{"VELMORA", server->source}});
  // The wrong password contains the right one, so the two checks below cover both the whole text
  // and its secret part.
  const std::string wrong = "Wr0ng-" + server->password;
  const std::string message = OpenError(database, "VELMORA", server->user, wrong);
  EXPECT_THAT(message, HasSubstr("'VELMORA'"));
  EXPECT_THAT(message, HasSubstr(server->user));
  EXPECT_THAT(message, Not(HasSubstr(wrong)));
  EXPECT_THAT(message, Not(HasSubstr(server->password)));
  // A failed login leaves nothing behind that a right one could pick up.
  EXPECT_TRUE(database.Open("VELMORA", server->user, server->password)->Execute("SELECT 1")->Next());
  // Only the successful login is counted; the refused one was not kept.
  EXPECT_EQ(database.LoginCount(), 1u);
}

TEST(QtSqlDatabaseTest, ALoginTheServerDroppedIsNotHandedOutAgain) {
  const std::optional<PostgresLogin> server = PostgresTestServerOrSkip();
  if (!server) return;
  sql::QtSqlDatabase database({{"VELMORA", server->source}});
  const auto open = [&] { return database.Open("VELMORA", server->user, server->password); };
  {
    // Both handles are held at once, which forces two separate logins: one to be ended by the
    // server and one to end it.
    auto victim = open();
    auto killer = open();
    const auto pid = victim->Execute("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid->Next());
    const auto killed =
        killer->Execute("SELECT pg_terminate_backend(?::int)", {std::int64_t{std::stoll(pid->Value(0))}});
    ASSERT_TRUE(killed->Next());
    ASSERT_EQ(killed->Value(0), "true");
    // The failing statement is where the client side learns that its session is gone.
    EXPECT_THROW(victim->Execute("SELECT 1"), DatabaseError);
  }
  // Both logins went back; only the live one may come out again.
  auto first = open();
  // Held together with the first, so the pool cannot meet both requests with the one live login.
  auto second = open();
  EXPECT_TRUE(first->Execute("SELECT 1")->Next());
  EXPECT_TRUE(second->Execute("SELECT 1")->Next());
  // Victim and killer made two logins, and one more replaced the victim. Reusing the dead login
  // would give 2, and reusing neither would give 4.
  EXPECT_EQ(database.LoginCount(), 3u);
}

TEST(QtSqlDatabaseTest, DriverTextsLoseThePassword) {
  struct Case {
    const char* text;
    const char* secret;
    const char* expected;
  };
  // Each occurrence becomes eight asterisks whatever its length, so two in a row give sixteen. The
  // search goes on behind a match: "aaa" without "aa" leaves one "a". An empty secret changes
  // nothing.
  const Case cases[] = {
      {"password=s3cret failed", "s3cret", "password=******** failed"},
      {"s3cret s3crets3cret", "s3cret", "******** ****************"},
      {"nothing to hide", "", "nothing to hide"},
      {"aaa", "aa", "********a"},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::WithoutSecret(c.text, c.secret), c.expected) << c.text;
}

}  // namespace
}  // namespace velmora::test
