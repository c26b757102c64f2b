#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/UpperCaseKey.h"

namespace velmora {

// A failing database call. The text says what failed; it never holds the password.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether a column holds numbers (integer, floating, decimal, boolean) or text
// (every character, byte-string and date type).
enum class ColumnKind { Numeric, Text };

struct Column {
  std::string name;
  ColumnKind kind = ColumnKind::Text;
};

// A bound statement parameter. monostate binds NULL.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// Forward-only rows of one statement.
class RowSet {
 public:
  virtual ~RowSet() = default;
  // Moves to the next row; false when there is none left.
  virtual bool Next() = 0;
  // The result's columns, known before the first row.
  virtual const std::vector<Column>& Columns() const = 0;
  // Values of the current row as text exactly as the database gives them; NULL
  // reads as "". By position, or by column name (compared without regard to
  // case, as SQL does; "" when no column has that name).
  virtual std::string Value(std::size_t column) const = 0;
  virtual std::string Value(std::string_view columnName) const = 0;
};

class DatabaseConnection {
 public:
  virtual ~DatabaseConnection() = default;
  // Runs one statement with "?" placeholders bound to params in order.
  virtual std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  // Execute for a statement that is given once and whose rows the caller
  // keeps what it needs of: a connection that keeps the rows of what it ran
  // (a run's snapshot) need not keep these.
  virtual std::unique_ptr<RowSet> ReadOnce(std::string_view sql, const std::vector<SqlValue>& params = {}) {
    return Execute(sql, params);
  }
  // The columns of a table in catalogue order; empty when there is no such table.
  virtual std::vector<Column> TableColumns(std::string_view table) = 0;
  // The kind of the table's column of that name (compared without regard to
  // ASCII case), none when the catalogue lists no such column: what
  // TableColumns says, which a connection that keeps the columns answers
  // without a copy of them.
  virtual std::optional<ColumnKind> TableColumnKind(std::string_view table, std::string_view column) {
    for (const Column& known : TableColumns(table))
      if (EqualsIgnoreCase(known.name, column)) return known.kind;
    return std::nullopt;
  }
  virtual void Begin() = 0;
  // Begins a transaction that will write, one at a time per database: it
  // waits at its start until no other such transaction of the database is
  // open, whoever began it, so that what it reads before it writes (the
  // highest key, whether a value is taken) stays true until it commits. Two
  // writers that both read first then cannot lock each other out either
  // (SQLite refuses the second at once, with no wait). Every connection says
  // what it does here: a wrapper that passed only Begin on would lose the lock.
  virtual void BeginWrite() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // Makes every transaction committed on the database so far durable: on the
  // disk, whatever a power loss does next. Nothing to do where a commit is
  // durable when it returns.
  virtual void MakeCommitsDurable() {}
};

// Opens connections by the three connection values.
class Database {
 public:
  virtual ~Database() = default;
  virtual std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string& user,
                                                   const std::string& password) = 0;
};

}  // namespace velmora
