#pragma once

#include <memory>
#include <string>

namespace velmora {

class Database;
class DatabaseConnection;

// The three values a database connection is opened with. The password has no
// built-in value: it is a setting of the installation.
struct ConnectionValues {
  std::string source = "VELMORA";
  std::string user = "DBA";
  std::string password;
};

// A new connection of database, opened with values.
std::unique_ptr<DatabaseConnection> OpenConnection(Database& database, const ConnectionValues& values);

}  // namespace velmora
