#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdm/Database.h"

namespace velmora {

// The document rows one run has read, every column of each, shared by the
// wizard's own reads and the PDM host's answers in one process: a run that
// writes nothing reads a document's row once, whoever asks for it first, and
// answers every later look-up of any of its fields from here. Rows are kept
// only while a Run is open; they go when the last one closes, so the next run
// sees what other sessions changed in between.
class DocumentRows {
 public:
  class Run {
   public:
    explicit Run(DocumentRows& rows) : rows_(rows) { ++rows_.runsOpen_; }
    ~Run() {
      if (--rows_.runsOpen_ == 0) rows_.Clear();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    DocumentRows& rows_;
  };

  // What is known of one unique ID's row.
  enum class Known { Unknown, Absent, Present };

  bool Open() const { return runsOpen_ > 0; }

  // Keeps the current row of rows, whose columns from first on are every
  // column of table, as the row of uniqueId keyed by keyColumn. Nothing is
  // kept while no run is open, or when the columns are not those of the rows
  // kept before for that table.
  void Keep(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId, const RowSet& rows,
            std::size_t first);
  // Keeps that table has no row with uniqueId.
  void KeepAbsent(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId);
  // The value of column of the row of uniqueId: set only when Present; a
  // column the row does not hold reads as "".
  Known Find(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId, std::string_view column,
             std::string& value) const;
  // Forgets every row (a document was registered).
  void Clear() { tables_.clear(); }

 private:
  // The values of a row one after another, each after its length (seven
  // bits a byte, the lowest first, the top bit set on all but the last): one
  // block a row, as large as its values and a byte or two a column, not a
  // vector of where each ends beside it; the table's columns tell where the
  // row ends.
  using Row = std::unique_ptr<char[]>;
  struct Table {
    std::vector<std::string> columns;
    std::unordered_map<std::int64_t, Row> rows;
    std::unordered_set<std::int64_t> absent;
  };
  static std::string TableKey(std::string_view table, std::string_view keyColumn);
  Table* TableFor(std::string_view table, std::string_view keyColumn);
  // The rows kept of table by keyColumn; nullptr when there are none.
  const Table* KeptTable(std::string_view table, std::string_view keyColumn) const;

  int runsOpen_ = 0;
  std::string rowText_;                            // a row as it is put together, its room kept from row to row
  std::unordered_map<std::string, Table> tables_;  // by table and key column, upper case
};

}  // namespace velmora
