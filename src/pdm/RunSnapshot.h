#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdm/Database.h"

namespace velmora {

// The run's connection as a run that writes nothing to the database (the
// simulation, the copy run) reads it: in one read transaction, so the run
// sees one snapshot of the database and pays for one transaction instead of
// one a statement, and every statement read once: a statement given again
// with the same text and parameters answers with the rows it gave the first
// time (a sub-assembly used many times, the parents of a document asked for
// by several steps). The rows are the same as the database's, in the same
// order; the first reading of a statement reads all its rows at once. Column
// names are compared without regard to ASCII case. The rows it gives are
// the snapshot's own: they are read while it lives.
class RunSnapshot : public DatabaseConnection {
 public:
  // Begins the read transaction on run, which must outlive the snapshot. A
  // connection that cannot begin one is read statement by statement, as
  // before: the snapshot only saves cost.
  explicit RunSnapshot(DatabaseConnection& run);
  // Ends the read transaction; nothing was written, so it is rolled back.
  ~RunSnapshot() override;
  RunSnapshot(const RunSnapshot&) = delete;
  RunSnapshot& operator=(const RunSnapshot&) = delete;

  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  // Read in the snapshot's transaction; its rows are not kept.
  std::unique_ptr<RowSet> ReadOnce(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  std::vector<Column> TableColumns(std::string_view table) override;
  std::optional<ColumnKind> TableColumnKind(std::string_view table, std::string_view column) override;
  // From now on the statement with these parameters answers with rows, as if
  // it had read them: for the rows of many documents' statements read by one
  // statement at once.
  void Keep(std::string_view sql, const std::vector<SqlValue>& params, const std::vector<Column>& columns,
            const std::vector<std::vector<std::string>>& rows);
  // A run on a snapshot writes nothing: each throws DatabaseError.
  void Begin() override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;

 private:
  // One reading in one block: its parameters' key, the shape of its
  // columns (their place in the statement's shapes), its width and row
  // count, where each value ends, row by row and each row width values
  // wide, then the values one after another. A document's reading is a row
  // or a few of short values, for which a map entry with a string key and
  // vectors of strings would cost more than the values.
  class Result {
   public:
    // A row shorter than width reads "" past its end.
    Result(std::string_view key, std::uint32_t shape, std::uint32_t width,
           const std::vector<std::vector<std::string>>& rows);
    std::string_view Key() const;
    std::uint32_t Shape() const { return Header(1); }
    std::uint32_t Width() const { return Header(2); }
    std::uint32_t RowCount() const { return Header(3); }
    std::string Value(std::size_t row, std::size_t column) const;

   private:
    std::uint32_t Header(std::size_t i) const;  // after the key
    std::uint32_t At(std::size_t offset) const;
    std::unique_ptr<char[]> block_;
  };
  struct ResultKey {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    std::size_t operator()(const Result& result) const { return (*this)(result.Key()); }
    bool operator()(const Result& a, const Result& b) const { return a.Key() == b.Key(); }
    bool operator()(std::string_view a, const Result& b) const { return a == b.Key(); }
    bool operator()(const Result& a, std::string_view b) const { return a.Key() == b; }
  };
  // One statement text: the shapes of its columns (the last the current
  // one; a reading keeps the shape it was read with) and its results by
  // parameters. The text is kept once, not once a reading: a large
  // structure gives the same few statements for every document.
  struct Statement {
    std::deque<std::vector<Column>> shapes;
    std::unordered_set<Result, ResultKey, ResultKey> results;
    std::uint32_t ShapeOf(const std::vector<Column>& columns);
  };
  class Rows;

  DatabaseConnection& run_;
  bool inTransaction_ = false;
  struct TextKey {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // By text, found without copying the text at every reading.
  std::unordered_map<std::string, Statement, TextKey, std::equal_to<>> statements_;
  Statement& StatementFor(std::string_view sql);
  std::unordered_map<std::string, std::vector<Column>> tables_;
  const std::vector<Column>& KnownColumns(std::string_view table);
};

}  // namespace velmora
