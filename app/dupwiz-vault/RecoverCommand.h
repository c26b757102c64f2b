#pragma once

#include "RunEnvironment.h"
#include "VaultCommand.h"

namespace velmora::vault {

// "recover DIR": cleans up after duplications that were interrupted, as the
// wizard's start does. Each recovered run's report, its lines as the console
// writes them, with its progress on err when that is a terminal; exit 1 when
// a run still holds work for the next start.
class RecoverCommand : public VaultCommand {
 public:
  RecoverCommand(CLI::App& program, const cli::RunEnvironment& environment);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;

 private:
  const cli::RunEnvironment& environment_;
};

}  // namespace velmora::vault
