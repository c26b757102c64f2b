/*
 * Reads the records of finished runs from the run folder and prints them in the order they are
 * read, without sorting.
 */
#include "RunsCommand.h"

#include <vector>

#include <fmt/core.h>

#include "ConsoleText.h"
#include "install/InstallationConfig.h"
#include "journal/RunFolder.h"

namespace velmora::vault {

RunsCommand::RunsCommand(CLI::App& program)
    : VaultCommand(program, "runs", "List the finished duplications, one line each", "The installation folder") {}

int RunsCommand::Run(const std::string& folder, std::ostream& out, std::ostream& /*err*/) {
  const install::InstallationConfig config = install::LoadInstallationConfig(folder);
  // The run folder follows from the configuration's root, not from the DIR argument itself.
  const std::vector<journal::RunRecord> runs = journal::ReadRuns(journal::RunFolder(config.root));
  for (const journal::RunRecord& run : runs) {
    out << fmt::format("{}  {}  {}  {} → {}  {}, {} registered", run.number, run.when, run.user, run.sourceTop,
                       run.newTop, Counted(run.Copies(), "copy", "copies"), run.Registered());
    // Added to the same line, so the line break comes after it.
    if (!run.undone.empty()) out << fmt::format("  undone {}", run.undone);
    out << "\n";
  }
  // An empty list still ends with status 0.
  if (runs.empty()) out << fmt::format("no finished duplication in {}\n", folder);
  return 0;
}

}  // namespace velmora::vault
