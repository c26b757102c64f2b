/*
 * Gathers row values in one flat list and sends them as a multi-row INSERT. Add sends full batches
 * with a statement built once, Flush sends the remainder with a shorter one; the destructor writes
 * nothing, so Flush must follow the last Add.
 */
#include "install/BatchInsert.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::install {
namespace {
constexpr std::size_t kMaxParameters = 900;  // SQLite builds before 3.32 allow 999
}

// With 7 columns a batch is 900 / 7 = 128 rows, or 896 parameters. Statement() reads table_ and
// columns_, so both must stay declared before fullStatement_.
BatchInsert::BatchInsert(DatabaseConnection& connection, std::string table, std::vector<std::string> columns)
    : connection_(connection),
      table_(std::move(table)),
      columns_(std::move(columns)),
      rowsPerStatement_(std::max<std::size_t>(1, kMaxParameters / std::max<std::size_t>(1, columns_.size()))),
      fullStatement_(Statement(rowsPerStatement_)) {
  pending_.reserve(rowsPerStatement_ * columns_.size());
}

void BatchInsert::Add(std::vector<SqlValue> row) {
  if (row.size() != columns_.size()) throw std::logic_error("BatchInsert: a row must have one value per column");
  for (SqlValue& value : row) pending_.push_back(std::move(value));
  if (pending_.size() == rowsPerStatement_ * columns_.size()) {
    connection_.Execute(fullStatement_, pending_);
    pending_.clear();
  }
}

void BatchInsert::Flush() {
  if (pending_.empty()) return;
  // Add accepts whole rows only, so this division leaves no remainder.
  connection_.Execute(Statement(pending_.size() / columns_.size()), pending_);
  pending_.clear();
}

std::string BatchInsert::Statement(std::size_t rows) const {
  std::string statement = "INSERT INTO " + table_ + " (";
  std::string one = "(";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    statement += (i == 0 ? "" : ", ") + columns_[i];
    one += i == 0 ? "?" : ", ?";
  }
  one += ")";
  statement += ") VALUES ";
  for (std::size_t i = 0; i < rows; ++i) statement += (i == 0 ? "" : ", ") + one;
  return statement;
}

}  // namespace velmora::install
