#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_set>

#include "pdm/BoundIdList.h"
#include "pdm/DocumentQueries.h"
#include "pdm/RunSnapshot.h"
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

// The one statement of a look-up; the key is its one parameter.
std::string LookupStatement(std::string_view readField, std::string_view table, std::string_view keyField) {
  std::string sql;
  sql.reserve(32 + readField.size() + table.size() + keyField.size());
  sql.append("select ").append(readField).append(" from ").append(table).append(" WHERE ").append(keyField).append(
      " = ?");
  return sql;
}

// A batch whose rows are at most this fraction of its keys is split in two
// to find the keys that match none: a few keys taken among many cost a few
// statements more, many taken are left to their own statements.
constexpr std::size_t kSplitAtRowsPerKey = 16;

// Keeps, on snapshot, that single (the look-up's statement) finds no row for
// each key of keys that matches no row: keys IN (...) is keys = ? for each
// key, on every back end, with the same comparison.
void KeepKeysWithoutRows(RunSnapshot& snapshot, const std::string& single, const std::string& head,
                         std::span<const SqlValue> keys) {
  std::size_t bound = 1;
  while (bound < keys.size()) bound *= 2;
  std::vector<SqlValue> params(keys.begin(), keys.end());
  while (params.size() < bound) params.push_back(params.back());
  const auto rows = snapshot.ReadOnce(head + IdListMarks(params.size()) + ")", params);
  std::size_t count = 0;
  while (count * kSplitAtRowsPerKey <= keys.size() && rows->Next()) ++count;
  if (count == 0) {
    for (const SqlValue& key : keys) snapshot.Keep(single, {key}, rows->Columns(), {});
    return;
  }
  if (keys.size() < 2 || count * kSplitAtRowsPerKey > keys.size()) return;
  const std::size_t half = keys.size() / 2;
  KeepKeysWithoutRows(snapshot, single, head, keys.first(half));
  KeepKeysWithoutRows(snapshot, single, head, keys.subspan(half));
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
  const auto rows = run.Execute(LookupStatement(readField, table, keyField), key);
  if (!rows->Next()) return false;
  value = rows->Value(0);
  return true;
}

void ReadLookups(DatabaseConnection& run, std::string_view table, std::string_view readField, std::string_view keyField,
                 const std::vector<std::string>& keyValues) {
  auto* const snapshot = dynamic_cast<RunSnapshot*>(&run);
  if (snapshot == nullptr || keyValues.empty()) return;
  try {
    RequirePlainNames(table, readField, keyField);
    // Only columns the catalogue lists: a statement that fails would end a
    // PostgreSQL transaction, and with it the run's snapshot.
    const std::optional<ColumnKind> kind = run.TableColumnKind(table, keyField);
    if (!kind || !run.TableColumnKind(table, readField)) return;
    std::vector<SqlValue> keys;
    std::unordered_set<std::string> asked;
    for (const std::string& keyValue : keyValues) {
      if (!asked.insert(keyValue).second) continue;
      if (*kind != ColumnKind::Numeric) {
        keys.emplace_back(keyValue);
      } else if (auto number = NumericKey(keyValue)) {
        keys.push_back(std::move(*number));
      }
    }
    const std::string single = LookupStatement(readField, table, keyField);
    const std::string head = "select " + std::string(readField) + " from " + std::string(table) + " WHERE " +
                             std::string(keyField) + " IN (";
    for (std::size_t first = 0; first < keys.size(); first += kMostBoundIds) {
      const std::span<const SqlValue> all(keys);
      KeepKeysWithoutRows(*snapshot, single, head, all.subspan(first, std::min(kMostBoundIds, keys.size() - first)));
    }
  } catch (const DatabaseError&) {
    // Each look-up then runs its own statement, and fails there as it would have.
  }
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
