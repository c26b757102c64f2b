/*
 * Builds the SQL that creates the document and parent-child tables and their indexes, and runs it
 * on a connection. The document columns are derived from kLogicalNames, so a field key added there
 * becomes a column here without further change. Names are written into the statements unquoted,
 * which is why added column names are checked before any text is built from them. Tables must
 * exist before the indexes, which can be left until the rows are loaded.
 */
#include "install/SchemaSql.h"

#include <fmt/core.h>

#include <cctype>
#include <stdexcept>

#include "install/Schema.h"

namespace velmora::install {
namespace {

bool BelongsToParentChildTable(std::string_view key) {
  return key == "NAME_FIELD_CHILD_UNIQUE_ID" || key == "NAME_FIELD_PARENT_UNIQUE_ID" ||
         key == "NAME_FIELD_PARENT_CHILD_INDEX";
}

// A column that is not listed here becomes text, so a new numeric field needs an entry as well as
// its logical key. Dates are text too.
SqlType TypeOf(std::string_view name) {
  if (name == schema::UniqueId || name == "NUMBER_OF_SHEETS") return SqlType::Integer;
  if (name == "LENGTH" || name == "SURFACE" || name == "VOLUME" || name == "WEIGHT" || name == "COST")
    return SqlType::Real;
  return SqlType::Text;
}

std::string_view SqlTypeName(SqlType type) {
  switch (type) {
    case SqlType::Integer: return "INTEGER";
    case SqlType::Real: return "DOUBLE PRECISION";
    case SqlType::Text: return "TEXT";
  }
  return "TEXT";
}

}  // namespace

// Requires a letter first, so "_X" and "1X" are refused. The casts matter because the character
// functions are undefined for negative char values.
bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 63 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

std::vector<SchemaColumn> DocumentColumns(const std::vector<std::string>& addedColumns) {
  std::vector<SchemaColumn> columns;
  for (const auto& [key, name] : kLogicalNames) {
    // Skips the table names and state strings, whose keys lack the 11-character prefix, and the
    // link columns of the other table.
    if (key.substr(0, 11) != "NAME_FIELD_" || BelongsToParentChildTable(key)) continue;
    columns.push_back({std::string(name), TypeOf(name)});
  }
  columns.push_back({std::string(schema::Project), SqlType::Text});
  columns.push_back({std::string(schema::UpdateStamp), SqlType::Text});
  for (const std::string& name : addedColumns) {
    if (!IsPlainIdentifier(name))
      throw std::invalid_argument(fmt::format("\"{}\" cannot be a column name (letters, digits and \"_\" only)", name));
    columns.push_back({name, SqlType::Text});
  }
  return columns;
}

std::vector<std::string> CreateTableStatements(const std::vector<std::string>& addedColumns) {
  std::string documents = fmt::format("CREATE TABLE {} (", schema::DocumentTable);
  bool first = true;
  for (const SchemaColumn& column : DocumentColumns(addedColumns)) {
    // The first columns give "CREATE TABLE DOCUMENTS (UNIQUE_ID INTEGER PRIMARY KEY, ID TEXT,
    // ...".
    documents += fmt::format("{}{} {}", first ? "" : ", ", column.name, SqlTypeName(column.type));
    if (column.name == schema::UniqueId) documents += " PRIMARY KEY";
    first = false;
  }
  documents += ")";
  return {documents, fmt::format("CREATE TABLE {} ({} INTEGER NOT NULL, {} INTEGER NOT NULL, {} INTEGER NOT NULL)",
                                 schema::ParentChildTable, schema::ParentUniqueId, schema::ChildUniqueId,
                                 schema::ParentChildIndex)};
}

std::vector<std::string> CreateIndexStatements() {
  const auto d = schema::DocumentTable;
  const auto pc = schema::ParentChildTable;
  // The unique ID is the primary key and has its index already.
  return {
      fmt::format("CREATE INDEX {0}_BY_ID ON {0} ({1})", d, schema::Id),
      fmt::format("CREATE INDEX {0}_BY_FILE ON {0} ({1}, {2})", d, schema::FileName, schema::FileDirectory),
      fmt::format("CREATE INDEX {0}_BY_KIND ON {0} ({1})", d, schema::Kind),
      fmt::format("CREATE INDEX {0}_BY_PARENT ON {0} ({1}, {2})", pc, schema::ParentUniqueId, schema::ChildUniqueId),
      fmt::format("CREATE INDEX {0}_BY_CHILD ON {0} ({1})", pc, schema::ChildUniqueId),
  };
}

// A bad added column throws while the statements are being built, before the first one runs, so no
// table is left behind.
void CreateSchema(DatabaseConnection& connection, const std::vector<std::string>& addedColumns, bool withIndexes) {
  for (const std::string& statement : CreateTableStatements(addedColumns)) connection.Execute(statement);
  if (withIndexes) CreateIndexes(connection);
}

// Run this once per database: CREATE INDEX fails when the index exists, as it does after
// CreateSchema with withIndexes set.
void CreateIndexes(DatabaseConnection& connection) {
  for (const std::string& statement : CreateIndexStatements()) connection.Execute(statement);
}

}  // namespace velmora::install
