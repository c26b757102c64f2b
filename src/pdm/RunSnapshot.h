#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
  void Keep(std::string_view sql, const std::vector<SqlValue>& params, std::vector<Column> columns,
            const std::vector<std::vector<std::string>>& rows);
  // A run on a snapshot writes nothing: each throws DatabaseError.
  void Begin() override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;

 private:
  // One reading's rows in one block: where each value ends, row by row and
  // each row width values wide, then the values one after another. A
  // document's reading is a row or a few of short values, for which vectors
  // of strings would cost more than the values.
  struct Result {
    std::shared_ptr<const std::vector<Column>> columns;
    std::uint32_t width = 0;
    std::uint32_t rowCount = 0;
    std::unique_ptr<char[]> block;
    // Fills the block with the rows' values; a row shorter than width reads
    // "" past its end.
    void Set(const std::vector<std::vector<std::string>>& rows);
    std::string Value(std::size_t row, std::size_t column) const;
  };
  // One statement text: its columns, the same for every reading, and its
  // results by parameters. The text is kept once, not once a reading: a
  // large structure gives the same few statements for every document.
  struct Statement {
    std::shared_ptr<const std::vector<Column>> columns;
    std::unordered_map<std::string, Result> results;
  };
  class Rows;

  DatabaseConnection& run_;
  bool inTransaction_ = false;
  std::unordered_map<std::string, Statement> statements_;  // by text
  std::unordered_map<std::string, std::vector<Column>> tables_;
  const std::vector<Column>& KnownColumns(std::string_view table);
};

}  // namespace velmora
