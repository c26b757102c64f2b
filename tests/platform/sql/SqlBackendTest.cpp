#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SqlBackends.h"

namespace velmora::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The order of these ten columns is a contract: kKinds, the cases of the values test and the
// positional INSERT statements follow it. A column added here needs an entry in each of them.
constexpr const char* kKindsTable =
    "CREATE TABLE KINDS (I INTEGER, B BIGINT, R REAL, D DOUBLE PRECISION, N NUMERIC(10,2), DE DECIMAL(12,3),"
    " BO BOOLEAN, TX TEXT, V VARCHAR(40), DA DATE)";

struct KindCase {
  const char* column;
  ColumnKind kind;
};
constexpr KindCase kKinds[] = {
    {"I", ColumnKind::Numeric}, {"B", ColumnKind::Numeric},  {"R", ColumnKind::Numeric},  {"D", ColumnKind::Numeric},
    {"N", ColumnKind::Numeric}, {"DE", ColumnKind::Numeric}, {"BO", ColumnKind::Numeric}, {"TX", ColumnKind::Text},
    {"V", ColumnKind::Text},    {"DA", ColumnKind::Text},
};

// ASSERT_EQ leaves this helper but not the test that called it. It must stay ahead of the loop,
// since a longer column list would index past the end of kKinds.
void ExpectKinds(const std::vector<Column>& columns, Backend backend) {
  ASSERT_EQ(columns.size(), std::size(kKinds));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(kKinds[i].column);
    // Unquoted names come back as SQL folds them, also where PostgreSQL
    // stores them in lower case: the message files' names compare exactly.
    EXPECT_EQ(columns[i].name, kKinds[i].column);
    // The SQLite ODBC driver reports a DECIMAL column as text.
    const bool decimalAsText = backend == Backend::OdbcSqlite && std::string_view(kKinds[i].column) == "DE";
    EXPECT_EQ(columns[i].kind, decimalAsText ? ColumnKind::Text : kKinds[i].kind);
  }
}

TEST_P(SqlBackendTest, ColumnKindsInCatalogueOrderFromTableAndFromAnEmptyResult) {
  auto connection = Connect();
  connection->Execute(kKindsTable);
  {
    SCOPED_TRACE("TableColumns");
    ExpectKinds(connection->TableColumns("KINDS"), GetParam());
  }
  {
    SCOPED_TRACE("TableColumns, other case");
    ExpectKinds(connection->TableColumns("kinds"), GetParam());
  }
  {
    SCOPED_TRACE("result of a table without rows");
    // Nothing was inserted, so the kinds have to come from the column types of the statement;
    // guessing them from the values of a first row would find no row to look at.
    const auto rows = connection->Execute("SELECT * FROM KINDS WHERE I = ?", {std::int64_t{1}});
    ExpectKinds(rows->Columns(), GetParam());
    EXPECT_FALSE(rows->Next());
  }
  EXPECT_TRUE(connection->TableColumns("NO_SUCH_TABLE").empty());
  // The name is never part of an SQL text.
  EXPECT_TRUE(connection->TableColumns("KINDS' OR '1'='1").empty());
  EXPECT_TRUE(connection->TableColumns("x'); DROP TABLE KINDS; --").empty());
  // Ten columns are still there, so the DROP TABLE inside the name above was looked up as a name
  // and not run.
  EXPECT_EQ(connection->TableColumns("KINDS").size(), std::size(kKinds));
}

TEST_P(SqlBackendTest, ATableNameMayNameItsSchema) {
  auto connection = Connect();
  connection->Execute(kKindsTable);
  const std::string schema = IsPostgres() ? "public" : "main";
  ExpectKinds(connection->TableColumns(schema + ".KINDS"), GetParam());
  // KINDS exists, but not in this schema: a qualified name must not fall back to the table found
  // without it.
  EXPECT_TRUE(connection->TableColumns("nowhere.KINDS").empty());
  EXPECT_TRUE(connection->TableColumns(schema + ".NO_SUCH_TABLE").empty());
}

TEST_P(SqlBackendTest, AQuotedNameKeepsItsLetterCase) {
  auto connection = Connect();
  connection->Execute(R"(CREATE TABLE QUOTED ("Mixed" INTEGER, "lower" INTEGER))");
  const std::vector<Column> columns = connection->TableColumns("QUOTED");
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].name, "Mixed");
  // PostgreSQL cannot tell a quoted lower-case name from a folded one.
  EXPECT_EQ(columns[1].name, IsPostgres() ? "LOWER" : "lower");
}

TEST_P(SqlBackendTest, ValuesReadAsTheDatabaseGivesThemAndNullReadsEmpty) {
  auto connection = Connect();
  connection->Execute(kKindsTable);
  connection->Execute("INSERT INTO KINDS VALUES (?, ?, ?, ?, ?, ?, TRUE, ?, ?, ?)",
                      {std::int64_t{42}, std::int64_t{9007199254740993}, 1.5, 0.1, std::string("12.50"), 3.25,
                       std::string("O'Brien \\ \"x\""),
                       std::string("Relay \u2013 chipKIT\u2122, 5 \u20ac, Gr\u00f6\u00dfe, 220 \u03a9, \u8ef8"),
                       std::string("2024-02-28")});
  connection->Execute("INSERT INTO KINDS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      std::vector<SqlValue>(10, std::monostate{}));

  struct Case {
    const char* column;
    const char* sqlite;
    const char* postgres;
  };
  const Case cases[] = {
      {"I", "42", "42"},
      {"B", "9007199254740993", "9007199254740993"},  // beyond a double's precision
      {"R", "1.5", "1.5"},
      {"D", "0.1", "0.1"},
      {"N", "12.5", "12.50"},  // SQLite keeps a NUMERIC as a REAL
      {"DE", "3.25", "3.250"},
      {"BO", "1", "true"},
      {"TX", "O'Brien \\ \"x\"", "O'Brien \\ \"x\""},
      {"V", "Relay \u2013 chipKIT\u2122, 5 \u20ac, Gr\u00f6\u00dfe, 220 \u03a9, \u8ef8",
       "Relay \u2013 chipKIT\u2122, 5 \u20ac, Gr\u00f6\u00dfe, 220 \u03a9, \u8ef8"},  // 38 characters in a VARCHAR(40)
      {"DA", "2024-02-28", "2024-02-28"},
  };
  const auto rows = connection->Execute("SELECT * FROM KINDS WHERE I = 42");
  ASSERT_TRUE(rows->Next());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].column);
    std::string expected = IsPostgres() ? cases[i].postgres : cases[i].sqlite;
    if (GetParam() == Backend::OdbcPostgres && expected == "true") expected = "1";  // a boolean as SQL_BIT
    EXPECT_EQ(rows->Value(i), expected);
    EXPECT_EQ(rows->Value(cases[i].column), expected);  // by name, without regard to case
  }
  EXPECT_EQ(rows->Value("no_such_column"), "");
  EXPECT_EQ(rows->Value(std::size(cases)), "");
  EXPECT_FALSE(rows->Next());
  EXPECT_FALSE(rows->Next());

  const auto nulls = connection->Execute("SELECT * FROM KINDS WHERE I IS NULL");
  ASSERT_TRUE(nulls->Next());
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(nulls->Value(i), "") << cases[i].column;
}

TEST_P(SqlBackendTest, BoundParametersAreValuesNotSql) {
  auto connection = Connect();
  connection->Execute("CREATE TABLE DOCS (UID BIGINT, ID VARCHAR(60))");
  const auto insert = [&](std::int64_t uid, const std::string& id) {
    connection->Execute("INSERT INTO DOCS (UID, ID) VALUES (?, ?)", {uid, id});
  };
  // The first two numbers are 2^53 + 1 and 2^53. A double cannot hold the first and would round it
  // to the second, so a parameter or result that passed through a double would find the wrong row
  // or print the wrong UID.
  insert(9007199254740993, "O'Brien bracket");
  insert(9007199254740992, "PUMP-100");
  insert(3, "a ? mark");

  struct Case {
    const char* sql;
    SqlValue param;
    std::vector<std::string> found;
  };
  // Pasted into the statement between quotes, the second parameter would make the condition true
  // for all three rows; bound, it is an ID that no row has. The question mark in the third is data
  // and must not be taken for another placeholder.
  const Case cases[] = {
      {"SELECT UID FROM DOCS WHERE ID = ?", std::string("O'Brien bracket"), {"9007199254740993"}},
      {"SELECT UID FROM DOCS WHERE ID = ?", std::string("' OR '1'='1"), {}},
      {"SELECT UID FROM DOCS WHERE ID = ?", std::string("a ? mark"), {"3"}},
      {"SELECT ID FROM DOCS WHERE UID = ?", std::int64_t{9007199254740993}, {"O'Brien bracket"}},
      {"SELECT ID FROM DOCS WHERE UID = ?", std::int64_t{9007199254740992}, {"PUMP-100"}},
      {"SELECT ID FROM DOCS WHERE ID = ? OR UID = 3", std::monostate{}, {"a ? mark"}},  // NULL matches nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    std::vector<std::string> found;
    for (const auto rows = connection->Execute(c.sql, {c.param}); rows->Next();) found.push_back(rows->Value(0));
    EXPECT_EQ(found, c.found);
  }
  // The table is intact after the quote.
  const auto count = connection->Execute("SELECT COUNT(*) AS N FROM DOCS");
  ASSERT_TRUE(count->Next());
  EXPECT_EQ(count->Value("n"), "3");
  EXPECT_EQ(count->Columns().at(0).kind, ColumnKind::Numeric);
}

TEST_P(SqlBackendTest, TextIsUnicodeWhoeverWroteItAndABoundTextMustBeUtf8) {
  auto connection = Connect();
  connection->Execute("CREATE TABLE DOCS (UID INTEGER, ID VARCHAR(60))");
  // Another client's row: the characters are in the statement's own text.
  // The SQLite ODBC driver takes a statement's text as single bytes (U+03A9
  // arrives as 0xA9), so there that row is bound as the wizard binds values.
  const std::string id = "220 \u03a9 Resistor \u2013 5 \u20ac \u2122 Gr\u00f6\u00dfe \u8ef8\u53d7";
  if (GetParam() == Backend::OdbcSqlite) connection->Execute("INSERT INTO DOCS VALUES (1, ?)", {id});
  else connection->Execute("INSERT INTO DOCS VALUES (1, '" + id + "')");
  connection->Execute("INSERT INTO DOCS VALUES (?, ?)", {std::int64_t{2}, id + " copy"});
  const auto rows =
      connection->Execute("SELECT UID, ID, LENGTH(ID) FROM DOCS WHERE ID LIKE ? ORDER BY UID", {id + "%"});
  std::vector<std::vector<std::string>> found;
  while (rows->Next()) found.push_back({rows->Value(0), rows->Value(1), rows->Value(2)});
  // The database counts characters, not bytes: each is one character to it.
  EXPECT_EQ(found, (std::vector<std::vector<std::string>>{{"1", id, "31"}, {"2", id + " copy", "36"}}));
  // The host's lookup without regard to case folds both sides in the database.
  const auto folded =
      connection->Execute("SELECT UID FROM DOCS WHERE UPPER(ID) = UPPER(?)",
                          {std::string("220 \u03a9 rESISTOR \u2013 5 \u20ac \u2122 gR\u00f6\u00dfE \u8ef8\u53d7")});
  ASSERT_TRUE(folded->Next());
  EXPECT_EQ(folded->Value(0), "1");

  try {
    connection->Execute("INSERT INTO DOCS VALUES (?, ?)", {std::int64_t{3}, std::string("caf\xe9.SLDPRT")});
    FAIL() << "a text that is no UTF-8 was bound";
  } catch (const DatabaseError& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("byte 0xE9 at 3 is no UTF-8 text"), std::string::npos) << refusal.what();
  }
  const auto count = connection->Execute("SELECT COUNT(*) FROM DOCS");
  ASSERT_TRUE(count->Next());
  EXPECT_EQ(count->Value(0), "2");
}

TEST_P(SqlBackendTest, LongTextsAndByteStringsReadWhole) {
  auto connection = Connect();
  connection->Execute(std::string("CREATE TABLE LONGS (K INTEGER, TX TEXT, BY ") + (IsPostgres() ? "BYTEA" : "BLOB") +
                      ")");
  // Longer than the drivers' usual buffers, characters of one to four UTF-8
  // bytes, a buffer's end falling inside one somewhere.
  std::string text;
  const char* const pieces[] = {"a", "\u00e9", "\u20ac", "\u03a9", "\u8ef8", "\U0001F600", " "};
  for (int i = 0; text.size() < 70000; ++i) text += pieces[i % std::size(pieces)];
  const std::string bytes(
      "\x00\xff"
      "A\x01\x7f",
      5);
  connection->Execute(std::string("INSERT INTO LONGS VALUES (?, ?, ") +
                          (IsPostgres() ? "'\\x00ff41017f'::bytea" : "X'00FF41017F'") + ")",
                      {std::int64_t{1}, text});
  const auto rows = connection->Execute("SELECT TX, BY FROM LONGS WHERE K = ?", {std::int64_t{1}});
  ASSERT_TRUE(rows->Next());
  EXPECT_EQ(rows->Value(0), text);
  EXPECT_EQ(rows->Value(1), bytes);
  EXPECT_EQ(rows->Columns().at(1).kind, ColumnKind::Text);
  // The long text as a bound key finds its row.
  EXPECT_TRUE(connection->Execute("SELECT K FROM LONGS WHERE TX = ?", {text})->Next());
}

TEST_P(SqlBackendTest, NestedQueriesOnOneConnectionEachSeeAllTheirRows) {
  auto connection = Connect();
  connection->Execute("CREATE TABLE LINKS (PARENT INTEGER, CHILD INTEGER)");
  for (std::int64_t child = 2; child <= 6; ++child)
    connection->Execute("INSERT INTO LINKS VALUES (?, ?)", {std::int64_t{child < 5 ? 1 : 2}, child});
  connection->Execute("INSERT INTO LINKS VALUES (?, ?)", {std::int64_t{1}, std::int64_t{2}});

  // A structure walk runs the same statement again while its rows are read.
  const char* children = "SELECT CHILD FROM LINKS WHERE PARENT = ? ORDER BY CHILD";
  std::vector<std::string> walk;
  for (const auto top = connection->Execute(children, {std::int64_t{1}}); top->Next();) {
    walk.push_back(top->Value(0));
    // The statement text is that of the outer query, whose rows are still being read. If both ran
    // on one prepared statement, this call would reset the outer rows and the walk would lose its
    // place.
    for (const auto below = connection->Execute(children, {std::stoll(top->Value(0))}); below->Next();)
      walk.push_back(">" + below->Value(0));
  }
  // Parent 1 has the rows 2, 2, 3, 4, as the pair 1, 2 was inserted twice; parent 2 has 5 and 6.
  // Both 2s bring >5 and >6, while 3 and 4 have no children.
  EXPECT_EQ(walk, (std::vector<std::string>{"2", ">5", ">6", "2", ">5", ">6", "3", "4"}));
}

TEST_P(SqlBackendTest, TransactionsCommitAndRollBack) {
  const auto count = [](DatabaseConnection& connection) {
    const auto rows = connection.Execute("SELECT COUNT(*) FROM T");
    rows->Next();
    return rows->Value(0);
  };
  {
    auto connection = Connect();
    connection->Execute("CREATE TABLE T (A INTEGER)");
    connection->Begin();
    connection->Execute("INSERT INTO T VALUES (?)", {std::int64_t{1}});
    connection->Rollback();
    EXPECT_EQ(count(*connection), "0");

    connection->Begin();
    connection->Execute("INSERT INTO T VALUES (?)", {std::int64_t{2}});
    connection->Commit();
    EXPECT_EQ(count(*connection), "1");

    // Left open: the handle's end rolls it back before the login is reused.
    connection->Begin();
    connection->Execute("INSERT INTO T VALUES (?)", {std::int64_t{3}});
  }
  auto again = Connect();
  // One login shows that the second connection got the first one's, so the count of 1 below is
  // read on the very login where the row 3 was left uncommitted.
  EXPECT_EQ(database->LoginCount(), 1u);
  EXPECT_EQ(count(*again), "1");
  again->Begin();  // no transaction is left open on the reused login
  again->Rollback();
}

TEST_P(SqlBackendTest, AFailingStatementNamesTheDataSourceAndTheStatement) {
  auto connection = Connect();
  for (const char* sql : {"SELECT NOPE FROM NOWHERE", "SELECT * FROM NOWHERE WHERE A = ?"}) {
    SCOPED_TRACE(sql);
    try {
      connection->Execute(sql, std::string(sql).find('?') == std::string::npos
                                   ? std::vector<SqlValue>{}
                                   : std::vector<SqlValue>{std::int64_t{1}});
      ADD_FAILURE() << "no error";
    } catch (const DatabaseError& error) {
      EXPECT_THAT(error.what(), HasSubstr("'VELMORA'"));
      EXPECT_THAT(error.what(), HasSubstr(sql));
      EXPECT_THAT(error.what(), HasSubstr("NOWHERE"));
    }
  }
  // The connection is still usable.
  EXPECT_TRUE(connection->Execute("SELECT 1")->Next());
}

// No driver echoes the password of its login, but a driver text may hold
// the same characters: here a value the statement was given, which the
// database quotes in its error. The message never shows them and still says
// what went wrong.
TEST_P(SqlBackendTest, AFailingStatementNeverShowsThePasswordOfTheLogin) {
  // SQLite takes any password. Through ODBC one with a ";" or a "}" is sent
  // braced, with every "}" doubled, and the braced text is kept out too.
  std::string echoed = password;
  if (GetParam() == Backend::Sqlite) password = echoed = "s3cret-Pw";
  if (GetParam() == Backend::OdbcSqlite) {
    password = "s3cr;t}Pw";
    echoed = "{s3cr;t}}Pw}";
  }
  ASSERT_FALSE(echoed.empty());
  auto connection = Connect();
  // PostgreSQL quotes a text it cannot read as a number, SQLite a JSON path it
  // cannot follow.
  const char* sql = IsPostgres() ? "SELECT CAST(? AS INTEGER)" : "SELECT json_extract('{}', ?)";
  const char* reason = IsPostgres() ? "for type integer" : "JSON path error";
  try {
    connection->Execute(sql, {echoed});
    ADD_FAILURE() << "no error";
  } catch (const DatabaseError& error) {
    EXPECT_THAT(error.what(), Not(HasSubstr(echoed)));
    EXPECT_THAT(error.what(), Not(HasSubstr(password)));
    EXPECT_THAT(error.what(), HasSubstr(reason));
    EXPECT_THAT(error.what(), HasSubstr("********"));
    EXPECT_THAT(error.what(), HasSubstr(sql));
  }
}

TEST_P(SqlBackendTest, ALoginIsHandedOutAgainOnlyForTheSameValues) {
  {
    auto first = Connect();
    auto second = Connect();  // both in use: two logins
    EXPECT_EQ(database->LoginCount(), 2u);
  }
  // One connection lives at a time here, so the two logins already made are enough and the count
  // must still be 2 afterwards.
  for (int i = 0; i < 5; ++i) {
    auto connection = Connect();
    // A kept prepared statement runs again with new values.
    const auto rows = connection->Execute("SELECT ? AS V", {std::to_string(i)});
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Value("v"), std::to_string(i));
  }
  EXPECT_EQ(database->LoginCount(), 2u);
  // PostgreSQL checks the user, so the made-up one is tried on SQLite alone. Two logins are idle
  // at this point, yet a third is opened, because neither was made for these values.
  if (!IsPostgres()) {
    // SQLite ignores user and password, but a login is still only shared by equal values.
    database->Open("VELMORA", "OTHER", "");
    EXPECT_EQ(database->LoginCount(), 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SqlBackendTest, ::testing::ValuesIn(kAllBackends), BackendTestName);

}  // namespace
}  // namespace velmora::test
