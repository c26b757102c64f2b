#include "pdm/RunSnapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "text/UpperCaseKey.h"

namespace velmora {

namespace {

// The parameters, each with its kind, as one key; each begins with NUL, so
// the parts cannot run into each other.
std::string ParametersKey(const std::vector<SqlValue>& params) {
  std::string key;
  for (const SqlValue& param : params) {
    key.push_back('\0');
    key.push_back(static_cast<char>('0' + param.index()));
    std::visit(
        [&key](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::int64_t>) {
            key += std::to_string(value);
          } else if constexpr (std::is_same_v<T, double>) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            key += std::to_string(bits);
          } else if constexpr (std::is_same_v<T, std::string>) {
            key += value;
          }
        },
        param);
  }
  return key;
}

bool SameColumns(const std::vector<Column>& a, const std::vector<Column>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Column& x, const Column& y) { return x.name == y.name && x.kind == y.kind; });
}

}  // namespace

void RunSnapshot::Result::Set(const std::vector<std::vector<std::string>>& rows) {
  rowCount = static_cast<std::uint32_t>(rows.size());
  const std::size_t count = std::size_t{width} * rowCount;
  std::size_t size = 0;
  for (const std::vector<std::string>& row : rows)
    for (std::size_t i = 0; i < row.size() && i < width; ++i) size += row[i].size();
  if (count == 0) return;  // no rows, or rows without columns: nothing to hold
  block = std::make_unique<char[]>(count * sizeof(std::uint32_t) + size);
  char* const ends = block.get();
  char* values = ends + count * sizeof(std::uint32_t);
  std::uint32_t end = 0;
  std::size_t at = 0;
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < width; ++i, ++at) {
      if (i < row.size()) {
        values = std::copy(row[i].begin(), row[i].end(), values);
        end += static_cast<std::uint32_t>(row[i].size());
      }
      std::memcpy(ends + at * sizeof end, &end, sizeof end);
    }
  }
}

std::string RunSnapshot::Result::Value(std::size_t row, std::size_t column) const {
  const std::size_t count = std::size_t{width} * rowCount;
  const std::size_t at = row * width + column;
  const char* const ends = block.get();
  std::uint32_t begin = 0, end = 0;
  if (at > 0) std::memcpy(&begin, ends + (at - 1) * sizeof begin, sizeof begin);
  std::memcpy(&end, ends + at * sizeof end, sizeof end);
  return std::string(ends + count * sizeof end + begin, end - begin);
}

class RunSnapshot::Rows : public RowSet {
 public:
  explicit Rows(const Result& result) : result_(&result) {}
  bool Next() override {
    if (next_ >= result_->rowCount) return false;
    current_ = next_++;
    return true;
  }
  const std::vector<Column>& Columns() const override { return *result_->columns; }
  std::string Value(std::size_t column) const override {
    if (current_ == kNone || column >= result_->width) return {};
    return result_->Value(current_, column);
  }
  std::string Value(std::string_view columnName) const override {
    const std::vector<Column>& columns = *result_->columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (EqualsIgnoreCase(columns[i].name, columnName)) return Value(i);
    return {};
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const Result* result_;
  std::size_t next_ = 0;
  std::size_t current_ = kNone;
};

RunSnapshot::RunSnapshot(DatabaseConnection& run) : run_(run) {
  try {
    run_.Begin();
    inTransaction_ = true;
  } catch (const DatabaseError&) {
    // Without a transaction each statement is its own, as it always was.
  }
}

RunSnapshot::~RunSnapshot() {
  if (!inTransaction_) return;
  try {
    run_.Rollback();
  } catch (const DatabaseError&) {
    // The connection rolls back what is open when it is closed.
  }
}

std::unique_ptr<RowSet> RunSnapshot::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
  Statement& statement = statements_[std::string(sql)];
  std::string key = ParametersKey(params);
  if (const auto read = statement.results.find(key); read != statement.results.end())
    return std::make_unique<Rows>(read->second);
  const std::unique_ptr<RowSet> rows = run_.Execute(sql, params);
  if (!statement.columns || !SameColumns(*statement.columns, rows->Columns()))
    statement.columns = std::make_shared<const std::vector<Column>>(rows->Columns());
  Result result{statement.columns, static_cast<std::uint32_t>(statement.columns->size()), 0, {}};
  std::vector<std::vector<std::string>> read;
  while (rows->Next()) {
    std::vector<std::string>& row = read.emplace_back();
    row.reserve(result.width);
    for (std::size_t i = 0; i < result.width; ++i) row.push_back(rows->Value(i));
  }
  result.Set(read);
  // A map's elements stay where they are as it grows: the rows handed out
  // keep pointing at theirs.
  return std::make_unique<Rows>(statement.results.emplace(std::move(key), std::move(result)).first->second);
}

std::unique_ptr<RowSet> RunSnapshot::ReadOnce(std::string_view sql, const std::vector<SqlValue>& params) {
  return run_.Execute(sql, params);
}

void RunSnapshot::Keep(std::string_view sql, const std::vector<SqlValue>& params, std::vector<Column> columns,
                       const std::vector<std::vector<std::string>>& rows) {
  Statement& statement = statements_[std::string(sql)];
  if (!statement.columns || !SameColumns(*statement.columns, columns))
    statement.columns = std::make_shared<const std::vector<Column>>(std::move(columns));
  // A reading already there stays: rows handed out may still point at it.
  const auto [kept, added] = statement.results.try_emplace(ParametersKey(params));
  if (!added) return;
  Result& result = kept->second;
  result.columns = statement.columns;
  // A row shorter than the widest reads "" past its end, as it did.
  std::size_t width = statement.columns->size();
  for (const std::vector<std::string>& row : rows) width = std::max(width, row.size());
  result.width = static_cast<std::uint32_t>(width);
  result.Set(rows);
}

const std::vector<Column>& RunSnapshot::KnownColumns(std::string_view table) {
  const std::string name(table);
  if (const auto known = tables_.find(name); known != tables_.end()) return known->second;
  return tables_.emplace(name, run_.TableColumns(table)).first->second;
}

std::vector<Column> RunSnapshot::TableColumns(std::string_view table) { return KnownColumns(table); }

std::optional<ColumnKind> RunSnapshot::TableColumnKind(std::string_view table, std::string_view column) {
  for (const Column& known : KnownColumns(table))
    if (EqualsIgnoreCase(known.name, column)) return known.kind;
  return std::nullopt;
}

void RunSnapshot::Begin() { throw DatabaseError("A run on a snapshot writes nothing: no transaction of its own"); }
void RunSnapshot::BeginWrite() {
  throw DatabaseError("A run on a snapshot writes nothing: no write transaction of its own");
}
void RunSnapshot::Commit() { throw DatabaseError("A run on a snapshot writes nothing: nothing to commit"); }
void RunSnapshot::Rollback() { throw DatabaseError("A run on a snapshot writes nothing: nothing to roll back"); }

}  // namespace velmora
