#pragma once

#include <string>

namespace velmora::dupwiz {

// The options every command takes.
struct GlobalOptions {
  std::string installation;  // the installation folder
  std::string selection;     // unique IDs selected in the PDM browser, joined by ","
};

}  // namespace velmora::dupwiz
