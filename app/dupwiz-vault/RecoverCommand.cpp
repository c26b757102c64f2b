/*
 * Loads the installation's configuration, lets the host recover the interrupted runs and prints
 * what came of each. The exit status sums up all the runs.
 */
#include "RecoverCommand.h"

#include <vector>

#include <fmt/core.h>

#include "ConsoleText.h"
#include "VaultStatus.h"
#include "host/RecoverDuplications.h"
#include "install/InstallationConfig.h"
#include "journal/ProgressLine.h"

namespace velmora::vault {

// The environment is kept by reference, so it must outlive the command.
RecoverCommand::RecoverCommand(CLI::App& program, const cli::RunEnvironment& environment)
    : VaultCommand(program, "recover", "Clean up after duplications that were interrupted (as the wizard's start does)",
                   "The installation folder"),
      environment_(environment) {}

int RecoverCommand::Run(const std::string& folder, std::ostream& out, std::ostream& err) {
  const install::InstallationConfig config = install::LoadInstallationConfig(folder);
  const journal::RecoveryProgress progress =
      environment_.errIsTerminal ? journal::ProgressLine(err) : journal::RecoveryProgress();
  const std::vector<journal::RecoveredRun> runs = host::RecoverDuplications(config, progress);
  // One incomplete run is enough for kProblemsFound, but the loop still prints the others. With no
  // runs it stays true and the exit status is 0.
  bool complete = true;
  for (const journal::RecoveredRun& run : runs) {
    out << ConsoleLines(run.text) << "\n";
    if (!run.details.empty()) out << ConsoleLines(run.details) << "\n";
    complete = complete && run.complete;
  }
  if (runs.empty()) out << fmt::format("no interrupted duplication in {}\n", folder);
  return complete ? 0 : kProblemsFound;
}

}  // namespace velmora::vault
