/*
 * Compares the installation's files with its database and prints what it finds. Problems go to out
 * and their number to err, so out can be piped as a plain list; the summary appears only when the
 * report is Ok.
 */
#include "VerifyCommand.h"

#include <fmt/core.h>

#include "VaultStatus.h"
#include "install/InstallationConfig.h"
#include "install/InstallationDatabase.h"
#include "install/VerifyInstallation.h"

namespace velmora::vault {

VerifyCommand::VerifyCommand(CLI::App& program)
    : VaultCommand(program, "verify", "Check that files and database agree", "The installation folder") {}

int VerifyCommand::Run(const std::string& folder, std::ostream& out, std::ostream& err) {
  const install::InstallationConfig config = install::LoadInstallationConfig(folder);
  // Kept in a variable, since its connection is used below.
  install::InstallationDatabase database(config);
  const install::VerifyReport report = install::VerifyInstallation(config, database.Connection());
  for (const std::string& problem : report.problems) out << problem << "\n";
  if (!report.Ok()) {
    err << fmt::format("dupwiz-vault: {} problems in {}\n", report.problems.size(), folder);
    return kProblemsFound;
  }
  out << report.Summary() << "\n";
  return 0;
}

}  // namespace velmora::vault
