#pragma once

#include <string>
#include <vector>

#include "pdm/Database.h"

namespace velmora::install {

// Inserts rows into one table several at a time: one statement with bound
// parameters for many rows costs far less than a statement a row. Keeps each
// statement under the parameter limit of SQLite.
class BatchInsert {
 public:
  BatchInsert(DatabaseConnection& connection, std::string table, std::vector<std::string> columns);
  ~BatchInsert() = default;
  BatchInsert(const BatchInsert&) = delete;
  BatchInsert& operator=(const BatchInsert&) = delete;

  // row holds one value per column, in column order.
  void Add(std::vector<SqlValue> row);
  // Writes the rows still pending; call it before the transaction ends.
  void Flush();

 private:
  std::string Statement(std::size_t rows) const;

  DatabaseConnection& connection_;
  std::string table_;
  std::vector<std::string> columns_;
  std::size_t rowsPerStatement_;
  std::string fullStatement_;
  std::vector<SqlValue> pending_;
};

}  // namespace velmora::install
