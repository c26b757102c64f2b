#pragma once

#include <ostream>

#include <CLI/CLI.hpp>

#include "FormOptions.h"
#include "GlobalOptions.h"

namespace velmora::dupwiz {

// "gui": starts the wizard on the local platform with the Qt window as its
// user interface, sets the dialog controls that its options name and runs
// the window until the user leaves the wizard. Exit status as for "state".
class GuiCommand {
 public:
  explicit GuiCommand(CLI::App& app);

  bool Chosen() const { return command_->parsed(); }
  int Run(const GlobalOptions& options, std::ostream& err);

 private:
  CLI::App* command_;
  FormOptions formOptions_;
};

}  // namespace velmora::dupwiz
