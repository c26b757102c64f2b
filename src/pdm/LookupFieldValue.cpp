#include <charconv>
#include <cmath>
#include <optional>

#include "pdm/DocumentQueries.h"
#include "pdm/SqlIdentifier.h"
#include "text/TrimBlanks.h"
#include "text/UpperCaseKey.h"

namespace velmora {

namespace {

// Whether the key field holds numbers, from the catalogue or, when the
// catalogue does not list it, from a statement that returns no row: either way
// the cost does not grow with the table.
ColumnKind KeyColumnKind(DatabaseConnection& connection, std::string_view table, std::string_view keyField) {
  if (const std::optional<ColumnKind> listed = connection.TableColumnKind(table, keyField)) return *listed;
  const auto probe =
      connection.Execute("SELECT " + std::string(keyField) + " FROM " + std::string(table) + " WHERE 1=0");
  const auto& columns = probe->Columns();
  return columns.empty() ? ColumnKind::Text : columns.front().kind;
}

// The key value as a number to bind, or nothing when it is not a number.
std::optional<SqlValue> NumericKey(std::string_view keyValue) {
  std::string_view text = TrimBlanks(keyValue);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char* const end = text.data() + text.size();
  std::int64_t integer = 0;
  if (const auto result = std::from_chars(text.data(), end, integer); result.ec == std::errc() && result.ptr == end) {
    return SqlValue(integer);
  }
  double real = 0;
  if (const auto result = std::from_chars(text.data(), end, real, std::chars_format::general);
      result.ec == std::errc() && result.ptr == end && std::isfinite(real)) {
    return SqlValue(real);
  }
  return std::nullopt;
}

// The names go into the statement's text: each must be a plain name.
void RequirePlainNames(std::string_view table, std::string_view readField, std::string_view keyField) {
  if (IsTableName(table) && IsPlainIdentifier(readField) && IsPlainIdentifier(keyField)) return;
  RequireTableName(std::string(table), "The table");
  RequireIdentifier(std::string(readField), "The field to read");
  RequireIdentifier(std::string(keyField), "The key field");
}

}  // namespace

bool LookupFieldValue(DatabaseConnection& run, std::string_view table, std::string_view readField,
                      std::string_view keyField, std::string_view keyValue, std::string& value) {
  value.clear();
  RequirePlainNames(table, readField, keyField);
  std::vector<SqlValue> key{std::string(keyValue)};
  if (KeyColumnKind(run, table, keyField) == ColumnKind::Numeric) {
    const auto number = NumericKey(keyValue);
    if (!number) return false;  // no number equals it
    key.front() = *number;
  }
  std::string sql;
  sql.reserve(32 + readField.size() + table.size() + keyField.size());
  sql.append("select ").append(readField).append(" from ").append(table).append(" WHERE ").append(keyField).append(
      " = ?");
  const auto rows = run.Execute(sql, key);
  if (!rows->Next()) return false;
  value = rows->Value(0);
  return true;
}

bool LookupFieldValue(Database& database, const ConnectionValues& connection, std::string_view table,
                      std::string_view readField, std::string_view keyField, std::string_view keyValue,
                      std::string& value) {
  value.clear();
  RequirePlainNames(table, readField, keyField);  // before a connection is opened for them
  const auto open = OpenConnection(database, connection);
  return LookupFieldValue(*open, table, readField, keyField, keyValue, value);
}

}  // namespace velmora
