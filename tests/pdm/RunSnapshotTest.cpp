/*
 * Checks that a RunSnapshot sends each distinct statement to its connection once and answers
 * repeats from what it has read. A scripted connection builds its rows from the statement text and
 * records statements, catalogue reads and transaction steps, so a test sees exactly what got
 * through. The snapshot opens its transaction on construction and ends it on destruction, which is
 * why the tests keep it in an inner block and check the record afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include "pdm/RunSnapshot.h"

namespace velmora {
namespace {

// Answers every statement with the rows "<text> row 1" and "<text> row 2" of
// the columns A and B, where text is the statement's text and its first
// parameter; keeps what it was asked.
class ScriptedConnection : public DatabaseConnection {
 public:
  // Holds only what reaches this connection; a statement the snapshot answers itself leaves no
  // entry.
  std::vector<std::string> executed;
  std::vector<std::string> transactions;
  int catalogueReads = 0;
  bool refuseTransactions = false;

  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
    std::string text(sql);
    if (!params.empty()) {
      // Text parameters are quoted and numbers are not, so the integer 7 and the string "7" leave
      // different records: "K=? 7" and "K=? '7'". A null parameter adds nothing.
      std::visit(
          [&text](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) text += " '" + value + "'";
            else if constexpr (!std::is_same_v<T, std::monostate>) text += " " + std::to_string(value);
          },
          params.front());
    }
    executed.push_back(text);
    return std::make_unique<Rows>(text);
  }
  std::vector<Column> TableColumns(std::string_view table) override {
    ++catalogueReads;
    return {{std::string(table) + "_KEY", ColumnKind::Numeric}};
  }
  void Begin() override { Start("begin"); }
  void BeginWrite() override { Start("begin write"); }
  void Commit() override { transactions.push_back("commit"); }
  void Rollback() override { transactions.push_back("rollback"); }

 private:
  void Start(const char* what) {
    // Throws before recording, so a refused begin leaves transactions empty.
    if (refuseTransactions) throw DatabaseError("no transactions here");
    transactions.emplace_back(what);
  }

  struct Rows : RowSet {
    explicit Rows(std::string text) : text_(std::move(text)) {}
    // The cursor starts before the first row: calls give row_ 1, 2 and then 3, which ends the set.
    bool Next() override { return ++row_ <= 2; }
    const std::vector<Column>& Columns() const override { return columns_; }
    std::string Value(std::size_t column) const override {
      return text_ + " row " + std::to_string(row_) + (column == 0 ? " A" : " B");
    }
    // A marker that must not show up in the results. The snapshot has to find columns by name in
    // its own stored rows; passing the call on would return "by name".
    std::string Value(std::string_view) const override { return "by name"; }
    std::string text_;
    int row_ = 0;
    std::vector<Column> columns_{{"A", ColumnKind::Text}, {"B", ColumnKind::Numeric}};
  };
};

// Reads each row by position, by a name in the other case and by a name no column has. From a
// snapshot, "b" finds column B and "C" gives an empty text, hence the trailing bar in the expected
// rows.
std::vector<std::string> ReadAll(RowSet& rows) {
  std::vector<std::string> values;
  while (rows.Next()) values.push_back(rows.Value(std::size_t{0}) + "|" + rows.Value("b") + "|" + rows.Value("C"));
  return values;
}

TEST(RunSnapshotTest, EachStatementIsReadOnceInOneReadTransaction) {
  ScriptedConnection run;
  {
    RunSnapshot snapshot(run);
    EXPECT_EQ(run.transactions, std::vector<std::string>{"begin"});
    const std::vector<std::string> first = ReadAll(*snapshot.Execute("SELECT X WHERE K=?", {std::int64_t{7}}));
    EXPECT_EQ(first, (std::vector<std::string>{"SELECT X WHERE K=? 7 row 1 A|SELECT X WHERE K=? 7 row 1 B|",
                                               "SELECT X WHERE K=? 7 row 2 A|SELECT X WHERE K=? 7 row 2 B|"}));
    // Two readers of one statement at once each see every row.
    auto again = snapshot.Execute("SELECT X WHERE K=?", {std::int64_t{7}});
    auto alongside = snapshot.Execute("SELECT X WHERE K=?", {std::int64_t{7}});
    // Moves one reader ahead by a row; the other must still start at row 1, so each result keeps
    // its own cursor over the shared rows.
    ASSERT_TRUE(alongside->Next());
    EXPECT_EQ(ReadAll(*again), first);
    EXPECT_EQ(alongside->Columns().size(), 2u);
    // Other parameters, another kind of the same value, or another text are other statements.
    snapshot.Execute("SELECT X WHERE K=?", {std::int64_t{8}});
    snapshot.Execute("SELECT X WHERE K=?", {std::string("7")});
    snapshot.Execute("SELECT X WHERE K=7");
    snapshot.Execute("SELECT X WHERE K=7");
    snapshot.TableColumns("DOCS");
    ASSERT_EQ(snapshot.TableColumns("DOCS").size(), 1u);
    EXPECT_EQ(snapshot.TableColumns("DOCS")[0].name, "DOCS_KEY");
    EXPECT_EQ(run.catalogueReads, 1);
    // The snapshot holds the transaction itself, so its users may not begin, commit or roll back
    // on it.
    EXPECT_THROW(snapshot.Begin(), DatabaseError);
    EXPECT_THROW(snapshot.Commit(), DatabaseError);
    EXPECT_THROW(snapshot.Rollback(), DatabaseError);
  }
  // Seven calls to Execute shrink to four statements, in the order each was first asked.
  EXPECT_EQ(run.executed, (std::vector<std::string>{"SELECT X WHERE K=? 7", "SELECT X WHERE K=? 8",
                                                    "SELECT X WHERE K=? '7'", "SELECT X WHERE K=7"}));
  // The snapshot only reads, so it closes its transaction with a rollback and has nothing to
  // commit.
  EXPECT_EQ(run.transactions, (std::vector<std::string>{"begin", "rollback"}));
}

// A refused begin is not an error for the snapshot: it reads without a transaction and, having
// opened none, sends no rollback at its end.
TEST(RunSnapshotTest, AConnectionWithoutTransactionsIsReadAllTheSame) {
  ScriptedConnection run;
  run.refuseTransactions = true;
  {
    RunSnapshot snapshot(run);
    EXPECT_EQ(ReadAll(*snapshot.Execute("SELECT 1")).size(), 2u);
  }
  EXPECT_TRUE(run.transactions.empty());
}

}  // namespace
}  // namespace velmora
