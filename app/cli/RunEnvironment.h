#pragma once

#include <initializer_list>
#include <map>
#include <string>

namespace velmora::cli {

// What a run of a program takes from its process besides its arguments: the
// environment variables it reads and whether standard error is a terminal.
// The entry point reads them from the process; a test passes its own.
struct RunEnvironment {
  std::map<std::string, std::string> variables;
  // Progress lines are shown on err only when it is a terminal.
  bool errIsTerminal = false;

  // The variable's value, "" when it is not set.
  std::string Variable(const std::string& name) const;

  // The process's own values of the variables named.
  static RunEnvironment OfProcess(std::initializer_list<const char*> names);
};

}  // namespace velmora::cli
