/*
 * Copies the named environment variables once; later lookups read the copy.
 */
#include "RunEnvironment.h"

#include <unistd.h>

#include <cstdlib>

namespace velmora::cli {

std::string RunEnvironment::Variable(const std::string& name) const {
  const auto it = variables.find(name);
  return it == variables.end() ? std::string() : it->second;
}

RunEnvironment RunEnvironment::OfProcess(std::initializer_list<const char*> names) {
  RunEnvironment environment;
  // An unset variable gets no entry; one set to nothing keeps an empty one, and Variable gives ""
  // for both.
  for (const char* name : names)
    if (const char* value = std::getenv(name)) environment.variables[name] = value;
  environment.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  return environment;
}

}  // namespace velmora::cli
