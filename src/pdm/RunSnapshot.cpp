/*
 * Answers repeated reads from memory: a statement's result is stored under its SQL text and a key
 * made from its parameters, and later calls with the same pair get the stored rows without
 * reaching the connection. Execute fills the store on a miss, while Keep fills it with rows that a
 * caller obtained through ReadOnce, such as one batch statement split into single look-ups. Each
 * result is packed into one block of memory, and Rows is a cursor over such a block. The
 * constructor tries to open a transaction on the connection and the destructor rolls it back, so
 * the connection must outlive the snapshot.
 */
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
    // The kind keeps the integer 12 and the text "12" apart, as they may compare differently in
    // the database.
    key.push_back(static_cast<char>('0' + param.index()));
    std::visit(
        [&key](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::int64_t>) {
            key += std::to_string(value);
          } else if constexpr (std::is_same_v<T, double>) {
            // The exact bits are used, as decimal text could round two different values to the
            // same key.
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

// The block holds the key's length, the key, shape, width and row count, then one end offset per
// cell, then the text of all cells. With a 3-byte key and the rows {"ab","c"} and {"","def"}, the
// ends are 2, 3, 3, 6 and the text is "abcdef": 7 + 7 * 4 + 6 = 41 bytes.
RunSnapshot::Result::Result(std::string_view key, std::uint32_t shape, std::uint32_t width,
                            const std::vector<std::vector<std::string>>& rows) {
  const auto rowCount = static_cast<std::uint32_t>(rows.size());
  const std::size_t count = std::size_t{width} * rowCount;
  std::size_t size = 0;
  for (const std::vector<std::string>& row : rows)
    for (std::size_t i = 0; i < row.size() && i < width; ++i) size += row[i].size();
  const std::size_t head = sizeof(std::uint32_t) + key.size();
  block_ = std::make_unique_for_overwrite<char[]>(head + (3 + count) * sizeof(std::uint32_t) + size);
  char* at = block_.get();
  // Numbers are copied bytewise because a key of arbitrary length leaves them unaligned.
  const auto put = [&at](std::uint32_t number) {
    std::memcpy(at, &number, sizeof number);
    at += sizeof number;
  };
  put(static_cast<std::uint32_t>(key.size()));
  at = std::copy(key.begin(), key.end(), at);
  put(shape);
  put(width);
  put(rowCount);
  // From here two positions advance together: at through the end offsets, values through the text
  // behind them.
  char* values = at + count * sizeof(std::uint32_t);
  std::uint32_t end = 0;
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < width; ++i) {
      if (i < row.size()) {
        values = std::copy(row[i].begin(), row[i].end(), values);
        end += static_cast<std::uint32_t>(row[i].size());
      }
      // A cell the row lacks repeats the previous end, and so reads back as "".
      put(end);
    }
  }
}

std::uint32_t RunSnapshot::Result::At(std::size_t offset) const {
  std::uint32_t number = 0;
  std::memcpy(&number, block_.get() + offset, sizeof number);
  return number;
}

std::string_view RunSnapshot::Result::Key() const { return {block_.get() + sizeof(std::uint32_t), At(0)}; }

// Counts from 1 behind the key: 1 is the shape, 2 the width, 3 the row count.
std::uint32_t RunSnapshot::Result::Header(std::size_t i) const {
  return At(sizeof(std::uint32_t) + At(0) + (i - 1) * sizeof(std::uint32_t));
}

// A cell begins where the one before it ends. In the constructor's example, row 1, column 1 is
// cell 3, which runs from 3 to 6: "def". Nothing is checked here, so the caller must keep row and
// column in range.
std::string RunSnapshot::Result::Value(std::size_t row, std::size_t column) const {
  const std::size_t ends = 4 * sizeof(std::uint32_t) + At(0);
  const std::size_t count = std::size_t{Width()} * RowCount();
  const std::size_t at = row * Width() + column;
  const std::uint32_t begin = at > 0 ? At(ends + (at - 1) * sizeof(std::uint32_t)) : 0;
  const std::uint32_t end = At(ends + at * sizeof(std::uint32_t));
  return std::string(block_.get() + ends + count * sizeof(std::uint32_t) + begin, end - begin);
}

// Compares with the last shape alone; an earlier equal one is simply added again. Shapes are never
// removed, so stored indexes stay valid.
std::uint32_t RunSnapshot::Statement::ShapeOf(const std::vector<Column>& columns) {
  if (shapes.empty() || !SameColumns(shapes.back(), columns)) shapes.push_back(columns);
  return static_cast<std::uint32_t>(shapes.size() - 1);
}

// Owns neither the result nor the columns, so it must not be used after the snapshot is gone.
class RunSnapshot::Rows : public RowSet {
 public:
  Rows(const Result& result, const std::vector<Column>& columns)
      : result_(&result), columns_(&columns), width_(result.Width()), rowCount_(result.RowCount()) {}
  bool Next() override {
    if (next_ >= rowCount_) return false;
    current_ = next_++;
    return true;
  }
  const std::vector<Column>& Columns() const override { return *columns_; }
  std::string Value(std::size_t column) const override {
    // Before the first Next there is no current row, and "" is returned.
    if (current_ == kNone || column >= width_) return {};
    return result_->Value(current_, column);
  }
  std::string Value(std::string_view columnName) const override {
    for (std::size_t i = 0; i < columns_->size(); ++i)
      if (EqualsIgnoreCase((*columns_)[i].name, columnName)) return Value(i);
    return {};
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const Result* result_;
  const std::vector<Column>* columns_;
  std::size_t width_;
  std::size_t rowCount_;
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

RunSnapshot::Statement& RunSnapshot::StatementFor(std::string_view sql) {
  if (const auto known = statements_.find(sql); known != statements_.end()) return known->second;
  return statements_.try_emplace(std::string(sql)).first->second;
}

// On a miss the whole result is read before anything is stored, so a statement that throws leaves
// no result behind and runs again at the next call.
std::unique_ptr<RowSet> RunSnapshot::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
  Statement& statement = StatementFor(sql);
  const std::string key = ParametersKey(params);
  if (const auto read = statement.results.find(std::string_view(key)); read != statement.results.end())
    return std::make_unique<Rows>(*read, statement.shapes[read->Shape()]);
  const std::unique_ptr<RowSet> rows = run_.Execute(sql, params);
  const std::uint32_t shape = statement.ShapeOf(rows->Columns());
  const std::size_t width = statement.shapes[shape].size();
  std::vector<std::vector<std::string>> read;
  while (rows->Next()) {
    std::vector<std::string>& row = read.emplace_back();
    row.reserve(width);
    for (std::size_t i = 0; i < width; ++i) row.push_back(rows->Value(i));
  }
  // A set's elements stay where they are as it grows: the rows handed out
  // keep pointing at theirs, and a shape once added stays in its deque.
  const Result& result = *statement.results.emplace(key, shape, static_cast<std::uint32_t>(width), read).first;
  return std::make_unique<Rows>(result, statement.shapes[shape]);
}

std::unique_ptr<RowSet> RunSnapshot::ReadOnce(std::string_view sql, const std::vector<SqlValue>& params) {
  return run_.Execute(sql, params);
}

// A later Execute finds these rows if its text and its parameters, kinds included, are the same.
// Empty rows are stored too, and record that the statement matches nothing.
void RunSnapshot::Keep(std::string_view sql, const std::vector<SqlValue>& params, const std::vector<Column>& columns,
                       const std::vector<std::vector<std::string>>& rows) {
  Statement& statement = StatementFor(sql);
  const std::string key = ParametersKey(params);
  // A reading already there stays: rows handed out may still point at it.
  if (statement.results.find(std::string_view(key)) != statement.results.end()) return;
  const std::uint32_t shape = statement.ShapeOf(columns);
  // A row shorter than the widest reads "" past its end, as it did.
  std::size_t width = statement.shapes[shape].size();
  // With two columns and a row of three values the width becomes 3, so the third value can still
  // be read by its index.
  for (const std::vector<std::string>& row : rows) width = std::max(width, row.size());
  statement.results.emplace(key, shape, static_cast<std::uint32_t>(width), rows);
}

const std::vector<Column>& RunSnapshot::KnownColumns(std::string_view table) {
  const std::string name(table);
  if (const auto known = tables_.find(name); known != tables_.end()) return known->second;
  return tables_.emplace(name, run_.TableColumns(table)).first->second;
}

std::vector<Column> RunSnapshot::TableColumns(std::string_view table) { return KnownColumns(table); }

// Gives nothing both for a column that is not listed and for a table without listed columns.
std::optional<ColumnKind> RunSnapshot::TableColumnKind(std::string_view table, std::string_view column) {
  for (const Column& known : KnownColumns(table))
    if (EqualsIgnoreCase(known.name, column)) return known.kind;
  return std::nullopt;
}

// The four transaction calls throw because passing them on would disturb the transaction that the
// constructor opened and the destructor ends.
void RunSnapshot::Begin() { throw DatabaseError("A run on a snapshot writes nothing: no transaction of its own"); }
void RunSnapshot::BeginWrite() {
  throw DatabaseError("A run on a snapshot writes nothing: no write transaction of its own");
}
void RunSnapshot::Commit() { throw DatabaseError("A run on a snapshot writes nothing: nothing to commit"); }
void RunSnapshot::Rollback() { throw DatabaseError("A run on a snapshot writes nothing: nothing to roll back"); }

}  // namespace velmora
