#pragma once

#include <string>

namespace velmora::dupwiz {

// The options every command takes, and what the run takes from its process.
struct GlobalOptions {
  std::string installation;    // the installation folder
  std::string selection;       // unique IDs selected in the PDM browser, joined by ","
  bool errIsTerminal = false;  // progress is shown on the error stream
};

}  // namespace velmora::dupwiz
