#include "pdm/DocumentRows.h"

#include "text/UpperCaseKey.h"

namespace velmora {

std::string DocumentRows::TableKey(std::string_view table, std::string_view keyColumn) {
  std::string key = UpperCaseKey(table);
  key.push_back('\0');
  key += UpperCaseKey(keyColumn);
  return key;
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
  const std::size_t count = columns.size() > first ? columns.size() - first : 0;
  if (kept->columns.empty() && kept->rows.empty()) {
    kept->columns.reserve(count);
    for (std::size_t i = first; i < columns.size(); ++i) kept->columns.push_back(columns[i].name);
  } else {
    // Rows of another shape are not mixed in: the one asked is read again.
    if (kept->columns.size() != count) return;
    for (std::size_t i = 0; i < count; ++i)
      if (!EqualsIgnoreCase(kept->columns[i], columns[first + i].name)) return;
  }
  Row row;
  row.ends.reserve(count);
  for (std::size_t i = first; i < columns.size(); ++i) {
    row.values += rows.Value(i);
    row.ends.push_back(static_cast<std::uint32_t>(row.values.size()));
  }
  row.values.shrink_to_fit();
  kept->absent.erase(uniqueId);
  kept->rows.insert_or_assign(uniqueId, std::move(row));
}

void DocumentRows::KeepAbsent(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId) {
  Table* const kept = TableFor(table, keyColumn);
  if (kept == nullptr || kept->rows.count(uniqueId) != 0) return;
  kept->absent.insert(uniqueId);
}

DocumentRows::Known DocumentRows::Find(std::string_view table, std::string_view keyColumn, std::int64_t uniqueId,
                                       std::string_view column, std::string& value) const {
  if (!Open()) return Known::Unknown;
  const auto kept = tables_.find(TableKey(table, keyColumn));
  if (kept == tables_.end()) return Known::Unknown;
  const Table& rows = kept->second;
  if (rows.absent.count(uniqueId) != 0) return Known::Absent;
  const auto row = rows.rows.find(uniqueId);
  if (row == rows.rows.end()) return Known::Unknown;
  value.clear();
  for (std::size_t i = 0; i < rows.columns.size(); ++i) {
    if (!EqualsIgnoreCase(rows.columns[i], column)) continue;
    const std::uint32_t begin = i == 0 ? 0 : row->second.ends[i - 1];
    value.assign(row->second.values, begin, row->second.ends[i] - begin);
    break;
  }
  return Known::Present;
}

}  // namespace velmora
