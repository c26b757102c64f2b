#pragma once

#include "SimulateCommand.h"

namespace velmora::dupwiz {

// "duplicate [options] [--click-node TEXT ...] [--rename OLD_PATH=NEW_PATH ...]
// [--json]": does what "simulate" does and then, only when the simulation
// succeeded, presses "Duplicate Document"; prints what was copied,
// registered and opened (or the form's state as JSON with a "duplication"
// member).
class DuplicateCommand : public SimulateCommand {
 public:
  DuplicateCommand(CLI::App& app, const GlobalOptions& options);

  // 0 when the duplication succeeded and every copy asked for was registered
  // and opened; 1 when the simulation or the duplication failed (the report
  // box's text on err) or a copy was not registered or opened; 3 when the
  // start was refused; 2 for bad usage.
  int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) override;
};

}  // namespace velmora::dupwiz
