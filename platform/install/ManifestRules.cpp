/*
 * Holds the rules for paths, fields and added columns that the manifest reader applies, and the
 * form in which paths are compared. The checks return nothing and report through the Complain
 * callback, which is expected to throw; some of them go on after a complaint if it does not.
 * CheckFieldValue and FieldValue share ColumnType and Parses, so a numeric field that passed the
 * check is bound as a number when both get the same added columns.
 */
#include "install/ManifestRules.h"

#include <fmt/core.h>

#include <cctype>
#include <charconv>

#include "install/Schema.h"
#include "install/SchemaSql.h"
#include "text/BoundedQuote.h"
#include "text/UpperCaseKey.h"

namespace velmora::install {
namespace {

// Columns that have a manifest field of their own.
constexpr std::string_view kOwnFields[] = {
    schema::UniqueId, schema::Id,         schema::Kind,          schema::FileName, schema::FileDirectory,
    schema::State,    schema::CheckOutBy, schema::Configuration, schema::Project};

std::optional<SqlType> ColumnType(const std::string& column, const std::vector<std::string>& addedColumns) {
  for (const SchemaColumn& known : DocumentColumns(addedColumns))
    if (known.name == column) return known.type;
  return std::nullopt;
}

// The whole text has to be the number: "12a" stops at the a and fails, as do "", " 12", "+12" and
// a value that does not fit Number.
template <typename Number>
bool Parses(const std::string& text, Number& number) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && stop == end;
}

}  // namespace

std::string PathKey(std::string_view path) { return UpperCaseKey(path); }

bool SamePath(std::string_view a, std::string_view b) { return PathKey(a) == PathKey(b); }

void CheckDocumentPath(const std::string& path, const Complain& complain) {
  // A control character would cut or break the very message that names the
  // path: it is named by its position and code instead.
  for (std::size_t i = 0; i < path.size(); ++i) {
    // As a plain signed char, a UTF-8 byte above 0x7F would be negative and pass for a control
    // character.
    const auto code = static_cast<unsigned char>(path[i]);
    if (code >= 0x20 && code != 0x7F) continue;
    complain(
        fmt::format("the path holds the control character U+{:04X} at byte {} (after \"{}\"); no Windows path "
                    "holds one",
                    code, i + 1, BoundedQuote(path.substr(0, i))));
    return;
  }
  // The size test comes first to keep the indexing in range, and it refuses a bare "C:\", which
  // names no file.
  const bool drive =
      path.size() > 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
  const bool share = path.size() > 2 && path.compare(0, 2, "\\\\") == 0;
  if (!drive && !share) {
    complain(fmt::format("\"{}\" is not a full Windows path (such as C:\\DIR\\NAME.SLDPRT)", BoundedQuote(path)));
    return;
  }
  // back() is defined here, since an empty path fails both forms above.
  if (path.back() == '\\') complain(fmt::format("\"{}\" names a directory, not a file", path));
  if (path.find('/') != std::string::npos) complain(fmt::format("\"{}\": a Windows path separates with \"\\\"", path));
}

void CheckFieldValue(const std::string& column, const std::string& value, const std::vector<std::string>& addedColumns,
                     const Complain& complain) {
  for (std::string_view own : kOwnFields)
    if (column == own) complain(fmt::format("{} is set by the document's own field, not by \"fields\"", column));
  const std::optional<SqlType> type = ColumnType(column, addedColumns);
  if (!type) {
    complain(fmt::format("the document table has no column {}", column));
    return;
  }
  std::int64_t whole = 0;
  double real = 0;
  if (*type == SqlType::Integer && !Parses(value, whole)) complain(fmt::format("\"{}\" is not a whole number", value));
  if (*type == SqlType::Real && !Parses(value, real)) complain(fmt::format("\"{}\" is not a number", value));
}

void CheckAddedColumn(const std::string& column, const Complain& complain) {
  if (!IsPlainIdentifier(column))
    complain(fmt::format("\"{}\" cannot be a column name (a letter, then letters, digits and \"_\")", column));
  // An empty list is passed because with the added columns in it the column would find itself.
  if (ColumnType(column, {})) complain(fmt::format("the document table has a column {} already", column));
}

SqlValue FieldValue(const std::string& column, const std::string& value, const std::vector<std::string>& addedColumns) {
  const std::optional<SqlType> type = ColumnType(column, addedColumns);
  std::int64_t whole = 0;
  double real = 0;
  // A column without a type, or a number that does not parse, falls through to the text.
  if (type == SqlType::Integer && Parses(value, whole)) return whole;
  if (type == SqlType::Real && Parses(value, real)) return real;
  return value;
}

}  // namespace velmora::install
