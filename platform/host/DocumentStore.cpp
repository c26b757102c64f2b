#include "host/DocumentStore.h"

#include <charconv>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "install/Schema.h"
#include "pdm/SqlIdentifier.h"
#include "text/UpperCaseKey.h"

namespace velmora::host {
namespace {

namespace schema = install::schema;

// A unique ID as the database gives it back.
std::int64_t StoredUid(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw DatabaseError(fmt::format("The document table holds a unique ID that is not a number: \"{}\"", text));
  return value;
}

// The hash of a file path folded as the wizard compares names.
std::size_t FoldedPathHash(std::string_view fileName, std::string_view directory) {
  std::string key = UpperCaseKey(directory);
  key += '\0';
  key += UpperCaseKey(fileName);
  return std::hash<std::string>{}(key);
}

}  // namespace

DocumentStore::DocumentStore(Database& database, ConnectionValues connection)
    : database_(database), connection_(std::move(connection)) {}

DatabaseConnection& DocumentStore::Connection() {
  if (!open_) open_ = database_.Open(connection_.source, connection_.user, connection_.password);
  return *open_;
}

const std::vector<Column>& DocumentStore::Columns() {
  if (columns_.empty()) {
    columns_ = Connection().TableColumns(schema::DocumentTable);
    if (columns_.empty())
      throw DatabaseError(
          fmt::format("The data source {} has no document table {}", connection_.source, schema::DocumentTable));
  }
  return columns_;
}

const Column* DocumentStore::FindColumn(std::string_view name) {
  for (const Column& column : Columns()) {
    // Only a plain name may stand in a statement; any other never matches.
    if (EqualsIgnoreCase(column.name, name) && IsPlainIdentifier(column.name)) return &column;
  }
  return nullptr;
}

bool DocumentStore::FetchField(std::int64_t uniqueId, const Column& column, std::string& value) {
  if (rows_ != nullptr && rows_->Open()) {
    DocumentRows::Known known = rows_->Find(schema::DocumentTable, schema::UniqueId, uniqueId, column.name, value);
    if (known == DocumentRows::Known::Unknown) {
      static const std::string rowText =
          fmt::format("SELECT * FROM {} WHERE {} = ?", schema::DocumentTable, schema::UniqueId);
      const auto rows = Connection().Execute(rowText, {uniqueId});
      if (rows->Next()) {
        rows_->Keep(schema::DocumentTable, schema::UniqueId, uniqueId, *rows, 0);
        value = rows->Value(column.name);
        known = DocumentRows::Known::Present;
      } else {
        rows_->KeepAbsent(schema::DocumentTable, schema::UniqueId, uniqueId);
        known = DocumentRows::Known::Absent;
      }
    }
    return known == DocumentRows::Known::Present;
  }
  auto text = fieldStatements_.find(column.name);
  if (text == fieldStatements_.end())
    text = fieldStatements_
               .emplace(column.name,
                        fmt::format("SELECT {} FROM {} WHERE {} = ?", RequireIdentifier(column.name, "The field"),
                                    schema::DocumentTable, schema::UniqueId))
               .first;
  const auto rows = Connection().Execute(text->second, {uniqueId});
  if (!rows->Next()) return false;
  value = rows->Value(std::size_t{0});
  return true;
}

std::optional<std::string> DocumentStore::IdHolder(const std::string& id, const std::string& kind) {
  static const std::string text = fmt::format("SELECT {0} FROM {1} WHERE {2} = ? AND ({0} = ? OR {0} = ?)",
                                              schema::Kind, schema::DocumentTable, schema::Id);
  const auto rows = Connection().Execute(text, {id, kind, std::string(kProjectKind)});
  if (!rows->Next()) return std::nullopt;
  return rows->Value(std::size_t{0});
}

std::optional<std::int64_t> DocumentStore::FindUidByFile(const std::string& fileName, const std::string& directory) {
  // The exact spelling is the usual case and can use the index; letter case
  // differences need the slower comparison.
  static const std::string exactText =
      fmt::format("SELECT {0} FROM {1} WHERE {2} = ? AND {3} = ? ORDER BY {0}", schema::UniqueId, schema::DocumentTable,
                  schema::FileName, schema::FileDirectory);
  // The database's UPPER folds as its back end does (PostgreSQL folds "ö" to
  // "Ö" as well, SQLite only ASCII letters): both sides fold there, which
  // finds every row the wizard's folding of ASCII letters would, and the
  // rows found are then compared as the wizard compares names.
  static const std::string foldedText =
      fmt::format("SELECT {0}, {2}, {3} FROM {1} WHERE UPPER({2}) = UPPER(?) AND UPPER({3}) = UPPER(?) ORDER BY {0}",
                  schema::UniqueId, schema::DocumentTable, schema::FileName, schema::FileDirectory);
  {
    const auto rows = Connection().Execute(exactText, {fileName, directory});
    if (rows->Next()) return StoredUid(rows->Value(std::size_t{0}));
  }
  if (foldedPaths_ && !foldedPaths_->contains(FoldedPathHash(fileName, directory))) return std::nullopt;
  const auto rows = Connection().Execute(foldedText, {fileName, directory});
  while (rows->Next()) {
    if (EqualsIgnoreCase(rows->Value(std::size_t{1}), fileName) &&
        EqualsIgnoreCase(rows->Value(std::size_t{2}), directory))
      return StoredUid(rows->Value(std::size_t{0}));
  }
  return std::nullopt;
}

void DocumentStore::KeepFoldedPaths() {
  static const std::string text =
      fmt::format("SELECT {0}, {1} FROM {2}", schema::FileName, schema::FileDirectory, schema::DocumentTable);
  std::unordered_set<std::size_t> paths;
  const auto rows = Connection().Execute(text);
  while (rows->Next()) paths.insert(FoldedPathHash(rows->Value(std::size_t{0}), rows->Value(std::size_t{1})));
  foldedPaths_ = std::move(paths);
}

void DocumentStore::AddFoldedPath(const std::string& fileName, const std::string& directory) {
  if (foldedPaths_) foldedPaths_->insert(FoldedPathHash(fileName, directory));
}

void DocumentStore::ForgetFoldedPaths() { foldedPaths_.reset(); }

std::int64_t DocumentStore::NextUniqueId() {
  // The unique ID is the table's key: its highest is read from the index.
  // The bound lowest value takes in every unique ID the 32-bit column holds;
  // it is there so that the statement is prepared once a connection and not
  // parsed again at every registration.
  static const std::string text =
      fmt::format("SELECT MAX({0}) FROM {1} WHERE {0} >= ?", schema::UniqueId, schema::DocumentTable);
  const auto rows = Connection().Execute(text, {std::int64_t{std::numeric_limits<std::int32_t>::min()}});
  const std::string highest = rows->Next() ? rows->Value(std::size_t{0}) : "";
  return highest.empty() ? 1 : StoredUid(highest) + 1;
}

bool DocumentStore::HoldsUniqueId(std::int64_t uniqueId) {
  static const std::string text = fmt::format("SELECT 1 FROM {} WHERE {} = ?", schema::DocumentTable, schema::UniqueId);
  return Connection().Execute(text, {uniqueId})->Next();
}

}  // namespace velmora::host
