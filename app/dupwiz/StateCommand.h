#pragma once

#include <ostream>

#include <CLI/CLI.hpp>

#include "FormOptions.h"
#include "GlobalOptions.h"

namespace velmora::dupwiz {

// "state [--json]": starts the wizard as the dialog would and prints the
// form's state, as JSON or as a short summary, after setting the dialog
// controls that its options name.
class StateCommand {
 public:
  explicit StateCommand(CLI::App& app);

  bool Chosen() const { return command_->parsed(); }
  int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err);

 private:
  CLI::App* command_;
  bool json_ = false;
  FormOptions formOptions_;
};

}  // namespace velmora::dupwiz
