#include "files/PathParts.h"
#include "naming/SourceFiles.h"
#include "pdm/Database.h"
#include "pdm/PhysicalNames.h"
#include "pdm/SqlIdentifier.h"

namespace velmora {

namespace {

// "\" separates the levels of every path, so it cannot be the escape character.
constexpr char kLikeEscape = '!';

// A LIKE pattern that matches every text ending with directory, and nothing
// else: the wildcards "%" and "_" a directory name may hold match only
// themselves.
std::string EndsWithPattern(std::string_view directory) {
  std::string pattern = "%";
  pattern.reserve(directory.size() + 8);
  for (const char c : directory) {
    if (c == '%' || c == '_' || c == kLikeEscape) pattern += kLikeEscape;
    pattern += c;
  }
  return pattern;
}

}  // namespace

std::string FindUidByPath(const PhysicalNames& names, DatabaseConnection& run, std::string_view path) {
  const std::string& table = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
  const std::string& uid = RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
  const std::string& fileName = RequireIdentifier(names.fieldFileName, "NAME_FIELD_FILE_NAME");
  const std::string& directory = RequireIdentifier(names.fieldFileDirectory, "NAME_FIELD_FILE_DIRECTORY");

  const std::string sql = "SELECT " + uid + " FROM " + table + " WHERE " + fileName + " = ? AND " + directory +
                          " LIKE ? ESCAPE '" + kLikeEscape + "'";
  const auto rows = run.Execute(sql, {FileNamePart(path), EndsWithPattern(DirectoryPart(path))});
  return rows->Next() ? CanonicalUniqueId(rows->Value(0)) : std::string();
}

}  // namespace velmora
