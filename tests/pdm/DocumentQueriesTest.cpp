/*
 * Runs the field lookup and the parent query against real databases, with each test executed once
 * on SQLite and once on PostgreSQL. SetUp fills a fresh database with four documents and three
 * links, so rows a test adds never reach another test. LookupFieldValue is given the database and
 * its login values, while GetDocumentParents works on a connection the test opens through
 * Connect(). The last test compares parents served from a RunSnapshot with those of a plain
 * connection and counts the statements that reach the database.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "CountingConnection.h"
#include "LinkTableNames.h"
#include "PdmDatabases.h"
#include "pdm/DocumentQueries.h"
#include "pdm/PhysicalNames.h"
#include "pdm/RunSnapshot.h"

namespace velmora {
namespace {

// A small product: a pump assembly (1000) with a bracket (1001) that a drawing
// (1002) shows, and a frame (1003) nobody uses.
class DocumentQueriesTest : public ::testing::TestWithParam<test::DatabaseKind> {
 protected:
  void SetUp() override {
    backend = test::OpenDatabase(GetParam());
    // GoogleTest does not run a test body when SetUp ends skipped or with a fatal failure; the
    // bodies rely on this and dereference backend unchecked.
    if (!backend) return;  // reported by OpenDatabase
    auto setup = Connect();
    setup->Execute("CREATE TABLE DOCS (UID INTEGER, DOC_ID VARCHAR(60), KIND VARCHAR(1))");
    setup->Execute("CREATE TABLE LINKS (PARENT INTEGER, CHILD INTEGER, POS INTEGER)");
    for (const auto& [uid, id, kind] : {std::tuple{1000, "PUMP-100", "A"}, std::tuple{1001, "O'Brien bracket", "P"},
                                        std::tuple{1002, "PUMP-100-DRW", "D"}, std::tuple{1003, "FRAME", "A"}}) {
      setup->Execute("INSERT INTO DOCS VALUES (?, ?, ?)", {std::int64_t{uid}, std::string(id), std::string(kind)});
    }
    // The assembly uses the bracket twice; DISTINCT makes one parent of it.
    for (const auto& [parent, child, pos] :
         {std::tuple{1000, 1001, 1}, std::tuple{1000, 1001, 2}, std::tuple{1002, 1001, 1}}) {
      setup->Execute("INSERT INTO LINKS VALUES (?, ?, ?)",
                     {std::int64_t{parent}, std::int64_t{child}, std::int64_t{pos}});
    }
  }

  // Each call opens a further connection to the same database and hands it to the caller, so rows
  // written on one must be committed before another can see them.
  std::unique_ptr<DatabaseConnection> Connect() {
    return backend->database->Open(backend->values.source, backend->values.user, backend->values.password);
  }

  bool Lookup(std::string_view readField, std::string_view keyField, std::string_view key, std::string& value) {
    return LookupFieldValue(*backend->database, backend->values, "DOCS", readField, keyField, key, value);
  }

  // Null when the PostgreSQL server is absent. Connections are locals of the test bodies and so
  // close before the fixture drops the database and its folder.
  std::unique_ptr<test::TestDatabase> backend;
  // The kind column is called KIND here, so the default T of LinkTableNames has to be overridden
  // to match the table SetUp creates.
  const PhysicalNames names = test::LinkTableNames("DOC_ID", "KIND");
};

// The type of the key column decides the comparison. DOC_ID is text, so the key must match
// exactly, case included; UID is numeric, so " +1002 " and "1003.0" are read as the numbers 1002
// and 1003, and a key that is no number finds nothing instead of raising an error.
TEST_P(DocumentQueriesTest, LookupComparesTextAndNumbersByTheKeyColumn) {
  struct Case {
    const char* readField;
    const char* keyField;
    const char* key;
    bool found;
    const char* value;
  };
  const Case cases[] = {
      {"UID", "DOC_ID", "O'Brien bracket", true, "1001"},  // a quote in a text key
      {"DOC_ID", "DOC_ID", "PUMP-100", true, "PUMP-100"},
      {"DOC_ID", "DOC_ID", "pump-100", false, ""},
      {"DOC_ID", "DOC_ID", "' OR '1'='1", false, ""},
      {"DOC_ID", "UID", "1002", true, "PUMP-100-DRW"},  // a numeric key
      {"DOC_ID", "UID", " +1002 ", true, "PUMP-100-DRW"},
      {"DOC_ID", "UID", "1003.0", true, "FRAME"},
      {"DOC_ID", "UID", "1002 OR 1=1", false, ""},  // not a number: no row
      {"DOC_ID", "UID", "abc", false, ""},
      {"DOC_ID", "UID", "", false, ""},
      {"DOC_ID", "UID", "4711", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keyField << " = [" << c.key << "]");
    // A leftover value shows that a miss empties the output: for key "4711" the result must be "",
    // not "stale".
    std::string value = "stale";
    EXPECT_EQ(Lookup(c.readField, c.keyField, c.key, value), c.found);
    EXPECT_EQ(value, c.value);
  }
}

// Table and field names become part of the statement text, since SQL cannot bind them as
// parameters; the lookup therefore accepts identifiers only and names the offending text in its
// error.
TEST_P(DocumentQueriesTest, LookupRefusesNamesThatAreNotIdentifiers) {
  std::string value = "stale";
  try {
    LookupFieldValue(*backend->database, backend->values, "DOCS; DROP TABLE DOCS", "DOC_ID", "DOC_ID", "x", value);
    FAIL() << "no error";
  } catch (const DatabaseError& error) {
    EXPECT_STREQ(error.what(), "The table is not a valid table/field name: 'DOCS; DROP TABLE DOCS'");
  }
  EXPECT_THROW(Lookup("DOC_ID", "DOC_ID OR 1", "x", value), DatabaseError);
  EXPECT_THROW(Lookup("*", "DOC_ID", "x", value), DatabaseError);
  // This name is a well-formed identifier, so it passes the name check and the error comes from
  // the database itself.
  EXPECT_THROW(Lookup("DOC_ID", "NO_SUCH_FIELD", "x", value), DatabaseError) << "the probe fails on the database";
  // Every call so far has thrown, yet "stale" is gone: the output is emptied even when the lookup
  // fails.
  EXPECT_EQ(value, "");
  EXPECT_TRUE(Lookup("DOC_ID", "DOC_ID", "FRAME", value)) << "the table is still there";
}

// Position 0 of the list belongs to the caller and survives; the parents go in from position 1,
// and older entries behind them are cut off. Here six entries shrink to three: "kept" plus the two
// parents.
TEST_P(DocumentQueriesTest, TwoParentsFillTheListFromPositionOne) {
  auto run = Connect();
  std::string lastParentUid;
  int counter = 0;
  std::vector<std::string> list = {"kept", "a", "b", "c", "d"};
  const std::string lastId = GetDocumentParents(*run, names, "1001", "'A','D','P'", lastParentUid, counter, list);

  ASSERT_EQ(counter, 2);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], "kept");
  std::vector<std::string> parents = {list[1], list[2]};
  std::sort(parents.begin(), parents.end());
  EXPECT_EQ(parents, (std::vector<std::string>{"1000", "1002"}));
  // The database decides the order; the out values are those of the last row.
  EXPECT_EQ(lastParentUid, list[2]);
  EXPECT_EQ(lastId, list[2] == "1000" ? "PUMP-100" : "PUMP-100-DRW");

  // The list from the first call is passed in again, still holding two parents; the single drawing
  // replaces both, leaving "kept" and "1002".
  counter = 0;
  EXPECT_EQ(GetDocumentParents(*run, names, "1001", "'D'", lastParentUid, counter, list), "PUMP-100-DRW");
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(lastParentUid, "1002");
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "1002"}));
  // An empty kind list means no filter, so both the assembly and the drawing count again.
  counter = 0;
  EXPECT_EQ(GetDocumentParents(*run, names, "1001", "", lastParentUid, counter, list).empty(), false);
  EXPECT_EQ(counter, 2);
}

// When no parent qualifies, neither the last parent's UID nor the list is touched, so "9" stays at
// position 1. Callers must look at the counter, because the list may still show entries from an
// earlier call.
TEST_P(DocumentQueriesTest, NoParentsLeaveTheOutValuesAlone) {
  auto run = Connect();
  std::string lastParentUid = "untouched";
  std::vector<std::string> list = {"", "9"};
  int counter = 0;
  // 1003 appears in no link, and 1000 appears only as a parent, never as a child.
  for (const char* uid : {"1003", "1000"}) {
    SCOPED_TRACE(uid);
    EXPECT_EQ(GetDocumentParents(*run, names, uid, "", lastParentUid, counter, list), "");
    EXPECT_EQ(counter, 0);
  }
  counter = 0;
  // The bracket does have parents, of kinds A and D; the filter on P drops both, which must look
  // the same as having none.
  EXPECT_EQ(GetDocumentParents(*run, names, "1001", "'P'", lastParentUid, counter, list), "");
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(lastParentUid, "untouched");
  EXPECT_EQ(list, (std::vector<std::string>{"", "9"}));
}

TEST_P(DocumentQueriesTest, TableNamesMayNameTheirSchema) {
  // These are the schemas in which each database places tables created without a schema name, as
  // SetUp does.
  const std::string schema = GetParam() == test::DatabaseKind::Sqlite ? "main" : "public";
  PhysicalNames qualified = names;
  qualified.documentTable = schema + ".DOCS";
  qualified.parentChildTable = schema + ".LINKS";

  std::vector<std::string> columns;
  for (const Column& column : Connect()->TableColumns(qualified.documentTable)) columns.push_back(column.name);
  EXPECT_EQ(columns, (std::vector<std::string>{"UID", "DOC_ID", "KIND"}));
  // An unknown schema yields an empty column list, not an error.
  EXPECT_TRUE(Connect()->TableColumns("nosuchschema.DOCS").empty());

  std::string value;
  EXPECT_TRUE(
      LookupFieldValue(*backend->database, backend->values, qualified.documentTable, "DOC_ID", "UID", "1002", value));
  EXPECT_EQ(value, "PUMP-100-DRW");

  auto run = Connect();
  std::string lastParentUid;
  int counter = 0;
  std::vector<std::string> list;
  EXPECT_EQ(GetDocumentParents(*run, qualified, "1001", "'D'", lastParentUid, counter, list), "PUMP-100-DRW");
  EXPECT_EQ(counter, 1);
}

// The parents of more documents than one statement binds, read at once into
// a run's snapshot, answer every kind list as each document's own statement
// does, in its order, without a statement of their own.
TEST_P(DocumentQueriesTest, ParentsReadAtOnceAnswerAsEachDocumentsOwnStatement) {
  auto setup = Connect();
  // One transaction spans the many inserts; the commit after the loop is what makes the rows
  // visible to the connections opened later.
  setup->Begin();
  // The four documents of the fixture plus 99999, which exists in neither table; with the 1,100
  // parts below this makes 1,105.
  std::vector<std::string> uids{"1000", "1001", "1002", "1003", "99999"};
  for (int k = 0; k < 1100; ++k) {
    // Parts get the UIDs 5000 to 6099, clear of the fixture's. Even k hangs below 1000, odd k
    // below 1003. For k = 15, part 5015 gets two links from 1003, as 15 is odd and divisible by 3,
    // and one from 1002, as it is divisible by 5: three links, two distinct parents.
    const std::int64_t part = 5000 + k;
    uids.push_back(std::to_string(part));
    setup->Execute("INSERT INTO DOCS VALUES (?, ?, ?)", {part, "PART-" + std::to_string(k), std::string("P")});
    // Used by the assembly, twice by every third, and drawn by the drawing.
    for (int place = 0; place <= (k % 3 == 0 ? 1 : 0); ++place)
      setup->Execute("INSERT INTO LINKS VALUES (?, ?, ?)",
                     {std::int64_t{1000 + 3 * (k % 2)}, part, std::int64_t{place}});
    if (k % 5 == 0) setup->Execute("INSERT INTO LINKS VALUES (?, ?, ?)", {std::int64_t{1002}, part, std::int64_t{k}});
  }
  setup->Commit();

  // SQLite gives a document's parents in the order its links were written,
  // the statement read at once as well; PostgreSQL's DISTINCT gives them in
  // an order of its own, so there they compare as sets.
  const bool ordered = GetParam() == test::DatabaseKind::Sqlite;
  // Writes one line per document and kind list, 3,315 in all, holding the counter and the parents.
  // It takes the base class, so the same code queries the plain connection and the snapshot.
  const auto parents = [&](DatabaseConnection& run) {
    std::vector<std::string> lines;
    for (const std::string& uid : uids)
      for (const char* kinds : {"'A','P'", "'D'", "'A','D','P'"}) {
        std::string lastParentUid;
        int counter = 0;
        std::vector<std::string> list;
        const std::string lastId = GetDocumentParents(run, names, uid, kinds, lastParentUid, counter, list);
        std::string line = uid + " " + kinds + " " + std::to_string(counter);
        // The last ID and UID depend on which row comes last, so they are compared only where the
        // row order is fixed.
        if (ordered) line += " " + lastId + " " + lastParentUid;
        // Drops the caller's position 0. The list starts empty and stays so when no parent is
        // found, and erasing from an empty vector would be undefined.
        if (!list.empty()) list.erase(list.begin());
        if (!ordered) std::sort(list.begin(), list.end());
        for (const std::string& parent : list) line += " " + parent;
        lines.push_back(line);
      }
    return lines;
  };
  auto plain = Connect();
  const std::vector<std::string> expected = parents(*plain);
  // Guards against two equally empty results passing as equal: the bracket must show its two
  // parents, and its UID occurs once in uids, hence exactly one such line.
  ASSERT_EQ(std::count_if(expected.begin(), expected.end(),
                          [](const std::string& line) { return line.rfind("1001 'A','D','P' 2", 0) == 0; }),
            1);

  auto connection = Connect();
  // The counter sits between snapshot and database, so it sees only what the snapshot does not
  // answer itself.
  test::CountingConnection counting(*connection);
  RunSnapshot snapshot(counting);
  ReadDocumentParents(snapshot, names, uids);
  // The batches hold 512, 512 and 81 documents.
  EXPECT_EQ(counting.statements, 3);  // 1,105 documents, 512 a statement
  const std::vector<std::string> got = parents(snapshot);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], expected[k]);
  // Still three after 3,315 queries, which include 1000, 1003 and 99999: that a document has no
  // parents is remembered too.
  EXPECT_EQ(counting.statements, 3);
}

// The generator turns the database kind into the test's suffix, so a run reads "/Sqlite" or
// "/Postgres" instead of an index.
INSTANTIATE_TEST_SUITE_P(Databases, DocumentQueriesTest,
                         ::testing::Values(test::DatabaseKind::Sqlite, test::DatabaseKind::Postgres),
                         [](const auto& param) { return test::DatabaseKindName(param.param); });

}  // namespace
}  // namespace velmora
