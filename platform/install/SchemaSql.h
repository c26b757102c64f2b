#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdm/Database.h"

namespace velmora::install {

enum class SqlType { Integer, Real, Text };

struct SchemaColumn {
  std::string name;
  SqlType type = SqlType::Text;
};

// The columns of the document table in table order: every field key of the
// message files except the three of the parent-child table, then PROJECT and
// UPDATE_STAMP, then the installation's own added columns (text).
std::vector<SchemaColumn> DocumentColumns(const std::vector<std::string>& addedColumns = {});
// A name that can stand unquoted in a statement on every supported database.
bool IsPlainIdentifier(std::string_view name);

// Statements that work alike on SQLite and PostgreSQL.
std::vector<std::string> CreateTableStatements(const std::vector<std::string>& addedColumns = {});
// Indexes, created after a bulk load because that is cheaper than keeping them up to date.
std::vector<std::string> CreateIndexStatements();

// Creates the tables, and the indexes when withIndexes is set.
void CreateSchema(DatabaseConnection& connection, const std::vector<std::string>& addedColumns, bool withIndexes);
void CreateIndexes(DatabaseConnection& connection);

}  // namespace velmora::install
