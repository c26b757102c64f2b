#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "FormOptions.h"
#include "GlobalOptions.h"

namespace velmora::dupwiz {

// "simulate [options] [--rename OLD_PATH=NEW_PATH ...] [--json]": starts the
// wizard, sets the dialog controls its options name, presses "Simulate
// Duplication", then edits the new paths of the plan as a user edits the rows
// of the result list, and prints the plan (or the form's state as JSON).
class SimulateCommand {
 public:
  explicit SimulateCommand(CLI::App& app);

  bool Chosen() const { return command_->parsed(); }
  // 0 when the simulation succeeded, 1 when it failed, 3 when the start was
  // refused, 2 for a rename of a path the plan does not hold.
  int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err);

 private:
  CLI::App* command_;
  FormOptions formOptions_;
  std::vector<std::string> renames_;
  bool json_ = false;
};

}  // namespace velmora::dupwiz
