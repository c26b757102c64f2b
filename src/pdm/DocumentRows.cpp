/*
 * Keeps table rows in memory as packed byte blocks and answers later field look-ups from them.
 * Keep packs the current row of a RowSet and Find unpacks it value by value, so both depend on the
 * column list stored with the table. KeepAbsent records IDs without a row, which lets Find tell a
 * known absence from an ID nobody has read. Storing and finding both do nothing unless a Run is
 * open.
 */
#include "pdm/DocumentRows.h"

#include <algorithm>

#include "text/UpperCaseKey.h"

namespace velmora {

namespace {

// A size of 300 is written as the bytes 0xAC 0x02: the low seven bits, 44, with the top bit set,
// then 300 >> 7 = 2. NextValue reverses it as 44 + (2 << 7). An empty value still takes one zero
// byte, so positions stay in step with the columns.
void AppendValue(std::string& row, std::string_view value) {
  std::size_t size = value.size();
  while (size >= 0x80) {
    row.push_back(static_cast<char>((size & 0x7f) | 0x80));
    size >>= 7;
  }
  row.push_back(static_cast<char>(size));
  row.append(value);
}

// The next value of the row from at on; at goes past it.
std::string_view NextValue(const char* row, std::size_t& at) {
  std::size_t size = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(row[at++]);
    size |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) break;
  }
  const std::string_view value(row + at, size);
  at += size;
  return value;
}

}  // namespace

std::string DocumentRows::TableKey(std::string_view table, std::string_view keyColumn) {
  std::string key = UpperCaseKey(table);
  key.push_back('\0');
  key += UpperCaseKey(keyColumn);
  return key;
}

const DocumentRows::Table* DocumentRows::KeptTable(std::string_view table, std::string_view keyColumn) const {
  // A run keeps the rows of a table or two: each key is compared as it
  // stands, which builds none for every look-up.
  for (const auto& [key, kept] : tables_) {
    // The length test comes first because it keeps the index and both substr calls within the key.
    if (key.size() == table.size() + 1 + keyColumn.size() && key[table.size()] == '\0' &&
        EqualsIgnoreCase(std::string_view(key).substr(0, table.size()), table) &&
        EqualsIgnoreCase(std::string_view(key).substr(table.size() + 1), keyColumn))
      return &kept;
  }
  return nullptr;
}

DocumentRows::Table* DocumentRows::TableFor(std::string_view table, std::string_view keyColumn) {
  if (!Open()) return nullptr;
  return &tables_[TableKey(table, keyColumn)];
}

void DocumentRows::Keep(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId, const RowSet& rows,
                        std::size_t first) {
  Table* const kept = TableFor(table, keyColumn);
  if (kept == nullptr) return;
  const std::vector<Column>& columns = rows.Columns();
  // With five columns and first 2 the count is 3; the comparison keeps the unsigned subtraction
  // from wrapping when first is past the end.
  const std::size_t count = columns.size() > first ? columns.size() - first : 0;
  // A table known only through KeepAbsent has no columns yet, so the first row kept still sets
  // them.
  if (kept->columns.empty() && kept->rows.empty()) {
    kept->columns.reserve(count);
    for (std::size_t i = first; i < columns.size(); ++i) kept->columns.push_back(columns[i].name);
  } else {
    // Rows of another shape are not mixed in: the one asked is read again.
    if (kept->columns.size() != count) return;
    for (std::size_t i = 0; i < count; ++i)
      if (!EqualsIgnoreCase(kept->columns[i], columns[first + i].name)) return;
  }
  std::string& values = rowText_;
  values.clear();
  for (std::size_t i = first; i < columns.size(); ++i) AppendValue(values, rows.Value(i));
  Row row = std::make_unique_for_overwrite<char[]>(values.size());
  std::copy(values.begin(), values.end(), row.get());
  // Find looks at absent first, so a mark left here would hide the new row.
  kept->absent.erase(uniqueId);
  kept->rows.insert_or_assign(uniqueId, std::move(row));
}

void DocumentRows::KeepAbsent(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId) {
  Table* const kept = TableFor(table, keyColumn);
  // A row already kept wins over a later report of absence.
  if (kept == nullptr || kept->rows.count(uniqueId) != 0) return;
  kept->absent.insert(uniqueId);
}

DocumentRows::Known DocumentRows::Find(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId,
                                       std::string_view column, std::string& value) const {
  if (!Open()) return Known::Unknown;
  const Table* const kept = KeptTable(table, keyColumn);
  if (kept == nullptr) return Known::Unknown;
  const Table& rows = *kept;
  if (rows.absent.count(uniqueId) != 0) return Known::Absent;
  const auto row = rows.rows.find(uniqueId);
  if (row == rows.rows.end()) return Known::Unknown;
  value.clear();
  std::size_t at = 0;
  // Blocks hold no offsets, so every value before the wanted one has to be decoded to reach it.
  for (std::size_t i = 0; i < rows.columns.size(); ++i) {
    const std::string_view next = NextValue(row->second.get(), at);
    if (!EqualsIgnoreCase(rows.columns[i], column)) continue;
    value.assign(next);
    break;
  }
  return Known::Present;
}

}  // namespace velmora
