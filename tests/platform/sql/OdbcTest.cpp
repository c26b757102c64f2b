/*
 * Checks how a data source and a login become an ODBC connection, first on the text functions
 * alone and then by logging in to a PostgreSQL server through its ODBC driver. The fixture finds
 * the server and the driver, and its tests return early unless both are there. Refused logins go
 * through a helper that turns the exception into its message, so a test can check both what the
 * message names and what it keeps out.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OdbcTestSources.h"
#include "PostgresTestServer.h"
#include "TempDir.h"
#include "sql/OdbcConfiguration.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Gives the message of a login that must fail. If it succeeds, the test is marked failed and the
// empty text returned also fails the HasSubstr checks that follow.
std::string OpenError(sql::QtSqlDatabase& database, const std::string& user, const std::string& password) {
  try {
    database.Open("VELMORA", user, password);
  } catch (const DatabaseError& error) {
    return error.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

// The marker "<no row>" keeps an empty result apart from a first value that is itself empty.
std::string FirstValue(DatabaseConnection& connection, const std::string& sql) {
  const auto rows = connection.Execute(sql);
  return rows->Next() ? rows->Value(0) : "<no row>";
}

TEST(OdbcTest, AttributeValuesAreBracedWhenTheyCouldEndTheAttribute) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // A brace inside a braced value is doubled so that it does not end the value: "x}y" becomes
  // "{x}}y}". Blanks need braces only at the ends, so "in between" stays as it is.
  const Case cases[] = {
      {"s3cret", "s3cret"},
      {"", ""},
      {"a;PWD=b", "{a;PWD=b}"},
      {"x}y", "{x}}y}"},
      {"{x}", "{{x}}}"},
      {" padded ", "{ padded }"},
      {"in between", "in between"},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::OdbcAttributeValue(c.value), c.expected) << c.value;
}

TEST(OdbcTest, ADatabaseTextReachesTheDriverAsTheConnectionStringMeant) {
  struct Case {
    const char* database;
    const char* expected;  // what Qt is given; it puts "DSN=" before a text without DRIVER= or SERVER=
  };
  // A leading "DSN=", in either letter case, is taken off because Qt adds it again. With SERVER=
  // in the text Qt adds nothing, so there the "DSN=" has to stay.
  const Case cases[] = {
      {"PDM", "PDM"},
      {"DSN=PDM;BoolsAsChar=0", "PDM;BoolsAsChar=0"},
      {"dsn=PDM", "PDM"},
      {"DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=pdm", "DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=pdm"},
      {"DSN=PDM;SERVER=db", "DSN=PDM;SERVER=db"},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::OdbcDatabaseName(c.database), c.expected) << c.database;
}

class OdbcPostgresTest : public ::testing::Test {
 protected:
  // The driver is looked for only once a server is found, so both optionals must be checked before
  // either is used.
  void SetUp() override {
    server = PostgresTestServerOrSkip();
    if (!server) return;
    driver = OdbcDriverOrSkip(kPostgresOdbcDriver);
  }
  bool Ready() const { return server && driver; }

  TempDir dir;
  std::optional<PostgresLogin> server;
  std::optional<std::filesystem::path> driver;
};

TEST_F(OdbcPostgresTest, APasswordCannotAddAttributesToTheConnectionString) {
  if (!Ready()) return;
  sql::QtSqlDatabase database({{"VELMORA", AddPostgresOdbcDsn(dir.path(), *server, *driver)}});
  // Unbraced, the text after ";" would be an attribute of its own and the
  // right password before it would log in.
  for (const std::string& wrong :
       {server->password + ";UID=" + server->user, server->password + "}x", "{" + server->password + "}"}) {
    SCOPED_TRACE(wrong);
    const std::string message = OpenError(database, server->user, wrong);
    EXPECT_THAT(message, HasSubstr("'VELMORA'"));
    EXPECT_THAT(message, HasSubstr("ODBC data source VELMORA_PG"));
    EXPECT_THAT(message, Not(HasSubstr(wrong)));
    // Each wrong password contains the right one, so this also catches a message that quotes only
    // part of what was sent.
    EXPECT_THAT(message, Not(HasSubstr(server->password)));
  }
  // The right password still logs in, so the refusals above came from the passwords and not from a
  // broken DSN.
  auto connection = database.Open("VELMORA", server->user, server->password);
  EXPECT_EQ(FirstValue(*connection, "SELECT current_user"), server->user);
}

TEST_F(OdbcPostgresTest, ADriverQualifiedConnectionStringNeedsNoOdbcIni) {
  if (!Ready()) return;
  sql::DataSource source;
  source.driver = "QODBC";
  source.database = "DRIVER=" + driver->string() + ";SERVER=" + server->source.host +
                    ";PORT=" + std::to_string(server->source.port) + ";DATABASE=" + server->source.database;
  source.baseFolder = dir.path();
  sql::QtSqlDatabase database({{"VELMORA", source}});
  auto connection = database.Open("VELMORA", server->user, server->password);
  EXPECT_EQ(FirstValue(*connection, "SELECT current_database()"), server->source.database);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / sql::OdbcIniFile));
  // A failure does not echo the connection string.
  const std::string message = OpenError(database, server->user, "Wr0ng");
  EXPECT_THAT(message, HasSubstr("an ODBC connection string"));
  EXPECT_THAT(message, Not(HasSubstr("DATABASE=")));
}

TEST_F(OdbcPostgresTest, ADsnConnectionStringMayAddAttributes) {
  if (!Ready()) return;
  sql::DataSource source = AddPostgresOdbcDsn(dir.path(), *server, *driver);
  // No DRIVER= or SERVER= is in this text, so its "DSN=" is removed and put back by Qt, while the
  // added attribute stays behind the name.
  source.database = "DSN=" + source.database + ";BoolsAsChar=1";
  sql::QtSqlDatabase database({{"VELMORA", source}});
  auto connection = database.Open("VELMORA", server->user, server->password);
  // BoolsAsChar=1 of the string wins over the DSN's 0: the boolean reads as text.
  const auto rows = connection->Execute("SELECT TRUE AS B");
  ASSERT_TRUE(rows->Next());
  EXPECT_EQ(rows->Columns().at(0).kind, ColumnKind::Text);
}

TEST(OdbcTest, AnUnknownDsnNamesTheInstallationsOdbcIni) {
  TempDir dir;
  // The stream is a temporary, so the file is written and closed before Open needs it. It
  // describes only OTHER, which leaves PDM unknown without any server being involved.
  std::ofstream(dir.path() / sql::OdbcIniFile) << "[OTHER]\nDriver = /nowhere/driver.so\n";
  sql::QtSqlDatabase database({{"VELMORA", {"QODBC", "PDM", "", 0, "", dir.path()}}});
  const std::string message = OpenError(database, "DBA", "s3cret;x");
  EXPECT_THAT(message, HasSubstr("'VELMORA'"));
  EXPECT_THAT(message, HasSubstr("ODBC data source PDM of " + (dir / "odbc.ini").string()));
  EXPECT_THAT(message, Not(HasSubstr("s3cret")));
}

}  // namespace
}  // namespace velmora::test
