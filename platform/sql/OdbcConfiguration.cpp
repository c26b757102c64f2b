/*
 * Prepares what an ODBC login needs: the environment variables that name the configuration files,
 * and the text of the connection string's values.
 */
#include "sql/OdbcConfiguration.h"

#include <cstdlib>

#include "text/UpperCaseKey.h"

namespace velmora::sql {

std::string UseOdbcConfiguration(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::error_code error;
  std::string described;
  const std::filesystem::path drivers = folder / OdbcInstIniFile;
  if (std::filesystem::is_regular_file(drivers, error)) {
    ::setenv("ODBCSYSINI", folder.string().c_str(), 1);
    // Set even when the folder has no odbc.ini, since ODBCSYSINI now points there.
    described = (folder / OdbcIniFile).string();  // the system DSNs live beside the drivers
  }
  const std::filesystem::path sources = folder / OdbcIniFile;
  if (std::filesystem::is_regular_file(sources, error)) {
    ::setenv("ODBCINI", sources.string().c_str(), 1);
    described = sources.string();
  }
  return described;
}

std::string OdbcAttributeValue(std::string_view value) {
  // A space at either end also calls for braces.
  const bool plain = value.find_first_of(";{}=") == std::string_view::npos &&
                     (value.empty() || (value.front() != ' ' && value.back() != ' '));
  if (plain) return std::string(value);
  std::string braced = "{";
  for (char c : value) {
    braced += c;
    // Doubling keeps a brace in the value from ending it: a;b} becomes {a;b}}}.
    if (c == '}') braced += '}';
  }
  braced += '}';
  return braced;
}

std::string OdbcDatabaseName(std::string_view database) {
  const std::string upper = UpperCaseKey(database);
  const bool passedAsIs = upper.find("DRIVER=") != std::string::npos || upper.find("SERVER=") != std::string::npos;
  // "DSN=Sales;UID=x" becomes "Sales;UID=x", to which Qt adds the prefix again; with DRIVER= or
  // SERVER= anywhere in it, the text stays whole.
  if (!passedAsIs && upper.rfind("DSN=", 0) == 0) return std::string(database.substr(4));
  return std::string(database);
}

}  // namespace velmora::sql
