#pragma once

#include <string>

namespace velmora {

// The three values a database connection is opened with. The password has no
// built-in value: it is a setting of the installation.
struct ConnectionValues {
  std::string source = "VELMORA";
  std::string user = "DBA";
  std::string password;
};

}  // namespace velmora
