#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::sql {

// The unixODBC files an installation may keep in its own folder, so that its
// data sources and drivers are described there and not in /etc.
inline constexpr std::string_view OdbcIniFile = "odbc.ini";          // data sources (DSNs)
inline constexpr std::string_view OdbcInstIniFile = "odbcinst.ini";  // drivers

// Points unixODBC at the files of folder that exist: ODBCINI at its odbc.ini,
// ODBCSYSINI at the folder when it holds an odbcinst.ini. A file that is not
// there leaves the process's own setting alone. It must run before the first
// ODBC connection of the process: unixODBC reads ODBCSYSINI once and keeps it.
// Returns where the data sources are described, for messages ("" for the
// process's own setting).
std::string UseOdbcConfiguration(const std::filesystem::path& folder);

// A value as a connection-string attribute takes it: in braces, with "}"
// doubled, when it holds a character that would end or open an attribute.
std::string OdbcAttributeValue(std::string_view value);

// The database text that Qt's ODBC driver turns into the connection string
// meant: Qt puts "DSN=" before any text without DRIVER= or SERVER=, so a
// connection string that starts with its own "DSN=" goes without it.
std::string OdbcDatabaseName(std::string_view database);

// Whether the database text is a connection string and not a DSN alone.
inline bool IsOdbcConnectionString(std::string_view database) { return database.find('=') != std::string_view::npos; }

}  // namespace velmora::sql
