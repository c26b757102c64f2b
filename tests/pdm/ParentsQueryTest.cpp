/*
 * Pins down the exact SQL and parameters of the parent query, and what is refused before a
 * statement runs, without a database. A recording connection keeps each statement and returns no
 * rows, so the tests judge only what was sent. GetDocumentParents and the reusable
 * DocumentParentsQuery are compared through two such recorders. A last test covers
 * GetStateAndRevision, which goes through the CAD command channel instead of SQL.
 */
#include <gtest/gtest.h>

#include "HostFolder.h"
#include "LinkTableNames.h"
#include "ScriptedCad.h"
#include "pdm/CommandChannel.h"
#include "pdm/DocumentQueries.h"
#include "pdm/FieldNames.h"
#include "pdm/PhysicalNames.h"

namespace velmora {
namespace {

using test::LinkTableNames;

// Records the statements it is given and answers each with no row.
class RecordingConnection : public DatabaseConnection {
 public:
  // Execute appends to both vectors together, so entry i of parameters belongs to entry i of
  // statements.
  std::vector<std::string> statements;
  std::vector<std::vector<SqlValue>> parameters;

  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
    statements.emplace_back(sql);
    parameters.push_back(params);
    return std::make_unique<NoRows>();
  }
  std::vector<Column> TableColumns(std::string_view) override { return {}; }
  void Begin() override {}
  void BeginWrite() override {}
  void Commit() override {}
  void Rollback() override {}

 private:
  struct NoRows : RowSet {
    bool Next() override { return false; }
    const std::vector<Column>& Columns() const override { return columns; }
    std::string Value(std::size_t) const override { return {}; }
    std::string Value(std::string_view) const override { return {}; }
    std::vector<Column> columns;
  };
};

// Every kind list shares one text, which reads the kinds; the list is applied
// to its rows, so that a run's snapshot reads a document's parents once.
TEST(ParentsQueryTest, QueryTextWithAndWithoutTypeList) {
  RecordingConnection run;
  std::string lastParentUid;
  int counter = 0;
  std::vector<std::string> list;
  GetDocumentParents(run, LinkTableNames(), "1000", "", lastParentUid, counter, list);
  // A negative UID is a valid number and is bound as the integer -7, not pasted into the text.
  GetDocumentParents(run, LinkTableNames(), "-7", "'A','D','P'", lastParentUid, counter, list);
  GetDocumentParents(run, LinkTableNames(), "-7", "'D'", lastParentUid, counter, list);
  ASSERT_EQ(run.statements.size(), 3u);
  // Without a kind list the kind column is not read at all; with one it joins the selected
  // columns, as in the next statement.
  EXPECT_EQ(run.statements[0],
            "SELECT DISTINCT DOCS.UID  , DOCS.ID  FROM DOCS  INNER JOIN LINKS ON (  DOCS.UID=LINKS.PARENT ) "
            "WHERE LINKS.CHILD=?");
  EXPECT_EQ(run.statements[1],
            "SELECT DISTINCT DOCS.UID  , DOCS.ID  , DOCS.T  FROM DOCS  INNER JOIN LINKS ON (  DOCS.UID=LINKS.PARENT ) "
            "WHERE LINKS.CHILD=?");
  // The lists 'A','D','P' and 'D' give the same text and the same parameter. A cache keyed by
  // these two can therefore answer the second list from the rows of the first; putting the kinds
  // into the WHERE clause would break that.
  EXPECT_EQ(run.statements[2], run.statements[1]);
  EXPECT_EQ(run.parameters,
            (std::vector<std::vector<SqlValue>>{{std::int64_t{1000}}, {std::int64_t{-7}}, {std::int64_t{-7}}}));
  // The kind list never becomes part of the statement, but its form is still checked, and anything
  // other than quoted kinds is refused.
  EXPECT_THROW(GetDocumentParents(run, LinkTableNames(), "1", "'D') OR (1=1", lastParentUid, counter, list),
               DatabaseError);
}

TEST(ParentsQueryTest, NamesAndUniqueIdAreCheckedBeforeAnythingRuns) {
  RecordingConnection run;
  std::string lastParentUid;
  int counter = 0;
  std::vector<std::string> list;
  PhysicalNames badTable = LinkTableNames();
  // A table with an alias would be valid SQL in a join, but it is not a plain identifier and so is
  // refused.
  badTable.parentChildTable = "LINKS L";
  PhysicalNames noKind = LinkTableNames();
  noKind.fieldT = "";

  EXPECT_THROW(GetDocumentParents(run, LinkTableNames(), "1 OR 1=1", "", lastParentUid, counter, list), DatabaseError);
  EXPECT_THROW(GetDocumentParents(run, LinkTableNames(), "", "", lastParentUid, counter, list), DatabaseError);
  EXPECT_THROW(GetDocumentParents(run, badTable, "1", "", lastParentUid, counter, list), DatabaseError);
  EXPECT_THROW(GetDocumentParents(run, noKind, "1", "'D'", lastParentUid, counter, list), DatabaseError);
  EXPECT_NO_THROW(GetDocumentParents(run, noKind, "1", "", lastParentUid, counter, list))
      << "the kind field is only needed with a type list";
  // Only the call that was allowed reached the connection; the four refused ones threw before
  // executing anything.
  EXPECT_EQ(run.statements.size(), 1u);
}

// One query for many documents gives each the statement GetDocumentParents
// gives it, and checks what a call checks at every call that needs it.
TEST(ParentsQueryTest, AQueryForManyDocumentsChecksAsEachCallWould) {
  RecordingConnection single, many;
  std::string lastParentUid;
  int counter = 0;
  std::vector<std::string> list;
  // Names and kind list are fixed when the query is built; connection and UID come with each Get,
  // so one object serves many documents.
  DocumentParentsQuery parentsOf(LinkTableNames(), "'A','P'");
  for (const char* uid : {"1000", "1001"}) {
    GetDocumentParents(single, LinkTableNames(), uid, "'A','P'", lastParentUid, counter, list);
    parentsOf.Get(many, uid, lastParentUid, counter, list);
  }
  // A bad UID fails this call alone: nothing is sent, and the same object answers the next
  // document normally.
  EXPECT_THROW(parentsOf.Get(many, "1 OR 1=1", lastParentUid, counter, list), DatabaseError);
  parentsOf.Get(many, "1002", lastParentUid, counter, list);
  GetDocumentParents(single, LinkTableNames(), "1002", "'A','P'", lastParentUid, counter, list);
  EXPECT_EQ(many.statements, single.statements);
  EXPECT_EQ(many.parameters, single.parameters);

  // A name that is no identifier fails every call, not only the first.
  PhysicalNames badTable = LinkTableNames();
  badTable.documentTable = "DOCS D";
  DocumentParentsQuery broken(badTable, "");
  EXPECT_THROW(broken.Get(many, "1", lastParentUid, counter, list), DatabaseError);
  EXPECT_THROW(broken.Get(many, "1", lastParentUid, counter, list), DatabaseError);
  // Three statements, for 1000, 1001 and 1002: neither the refused UID nor the two calls on the
  // broken query added one.
  EXPECT_EQ(many.statements.size(), 3u);
}

TEST(StateAndRevisionTest, FetchesStateThenRevision) {
  test::HostFolder temp;
  test::CadRecord cad;
  // The host writes both fields on every command, so the right value must be picked out of the
  // answer by field name.
  cad.host = [&](const std::string&) {
    temp.Write("vlmquery.in", "STATUS=Checked in\r\nREV=B\r\n");
    return 1L;
  };
  test::ScriptedCadConnector connector{cad};
  CommandChannel channel{connector, temp.Files()};
  FieldNames names;
  // The trailing blank is deliberate test data: the command sent must read "FetchByUid 1000
  // STATUS" without it.
  names.Add("NAME_FIELD_STATE", "STATUS ");
  names.Add("NAME_FIELD_REVISION", "REV");

  std::string revision = "old";
  EXPECT_EQ(GetStateAndRevision(channel, names, "1000", revision), "Checked in");
  EXPECT_EQ(revision, "B");

  // Now only the revision command succeeds. The failed state command does not end the call: the
  // list below shows the revision still being fetched for 1001.
  cad.host = [](const std::string& command) { return command.ends_with("REV") ? 1L : 0L; };
  channel.SetShowCommandErrors(false);
  EXPECT_EQ(GetStateAndRevision(channel, names, "1001", revision), "") << "a failed command gives the empty text";
  EXPECT_EQ(revision, "B");
  EXPECT_EQ(cad.Commands(), (std::vector<std::string>{"FetchByUid 1000 STATUS", "FetchByUid 1000 REV",
                                                      "FetchByUid 1001 STATUS", "FetchByUid 1001 REV"}));
}

}  // namespace
}  // namespace velmora
