/*
 * Asks the host to undo one run and reports one of three outcomes. Obstacles mean that nothing was
 * changed; otherwise the counts of what was removed are printed, whether the undo was complete or
 * partial. The findings go to out, while the message behind a nonzero status goes to err.
 */
#include "UndoCommand.h"

#include <limits>

#include <fmt/core.h>

#include "ConsoleText.h"
#include "DecimalNumber.h"
#include "VaultStatus.h"
#include "host/UndoRun.h"
#include "install/InstallationConfig.h"

namespace velmora::vault {

UndoCommand::UndoCommand(CLI::App& program)
    : VaultCommand(program, "undo", "Undo a finished duplication: its copies, their rows and links",
                   "The installation folder") {
  // The number must be at least 1 and fit an int; 08 is read as 8.
  Options()
      .add_option("N", number_, "The run's number, as runs lists it")
      ->transform(DecimalNumber())
      ->required()
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
}

int UndoCommand::Run(const std::string& folder, std::ostream& out, std::ostream& err) {
  const install::InstallationConfig config = install::LoadInstallationConfig(folder);
  const host::UndoOutcome outcome = host::UndoFinishedRun(config, number_);
  if (!outcome.obstacles.empty()) {
    for (const host::UndoObstacle& obstacle : outcome.obstacles)
      out << fmt::format("{}: {}\n", obstacle.path, obstacle.reason);
    // Counted carries the verb too: "1 thing is in the way", "2 things are in the way".
    err << fmt::format("dupwiz-vault: run {} is not undone: {} in the way; nothing was changed\n", number_,
                       Counted(outcome.obstacles.size(), "thing is", "things are"));
    return kProblemsFound;
  }
  if (!outcome.report.empty()) out << ConsoleLines(outcome.report) << "\n";
  // Printed for a partial undo as well, so the user sees how far it came.
  out << fmt::format("run {} {}: {} and {} removed, {} and {} deleted\n", number_,
                     outcome.complete ? "undone" : "partly undone", Counted(outcome.removedFiles, "file", "files"),
                     Counted(outcome.removedDirectories, "directory", "directories"),
                     Counted(outcome.rows, "document row", "document rows"),
                     Counted(outcome.links, "parent-child row", "parent-child rows"));
  if (outcome.complete) return 0;
  err << fmt::format(
      "dupwiz-vault: run {} is not undone whole; its journal stays, and dupwiz-vault recover "
      "(or the wizard's next start) completes it\n",
      number_);
  return kProblemsFound;
}

}  // namespace velmora::vault
