#include "WizardSession.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "install/InstallationConfig.h"
#include "journal/ProgressLine.h"
#include "pdm/ConnectionValues.h"
#include "pdm/Database.h"

namespace velmora::dupwiz {

WizardSession::WizardSession(const GlobalOptions& options, std::ostream& err)
    : errIsTerminal_(options.errIsTerminal),
      ui_(err),
      platform_(options.installation, options.selection, [this](const std::string& text) { ui_.UserMessage(text); }),
      services_(platform_.ServicesFor(ui_)),
      ctx_(services_) {
  // A recovery of a large run at the start takes a while: a terminal sees it go.
  if (options.errIsTerminal) platform_.Journal().SetRecoveryProgress(journal::ProgressLine(err));
}

StartupOutcome WizardSession::Start() {
  const StartupOutcome outcome = RunStartup(ctx_);
  if (outcome != StartupOutcome::CadUnreachable) CheckInstallation(platform_, ctx_);
  return outcome;
}

void CheckInstallation(const host::LocalPlatform& platform, WizardContext& ctx) {
  // Told, not refused: this session does not depend on them.
  for (const std::string& report : platform.OtherSessions()) ctx.services.ui.MessageBox(report);
  try {
    // A missing or damaged database file, a refused login: the start only
    // showed empty lists and empty fields for them.
    const auto connection = OpenConnection(ctx.services.database, ctx.connection);
    const std::string& table = ctx.physicalNames.documentTable;
    // Without message files the names are empty, which the start has reported.
    if (!table.empty() && connection->TableColumns(table).empty())
      throw install::InstallationError(
          fmt::format("The database of data source '{}' has no document table {}", ctx.connection.source, table));
  } catch (const DatabaseError& error) {
    throw install::InstallationError(error.what());
  }
  // The host's answers and the wizard's script go there: a folder that takes
  // no file looks like a refused selection.
  const std::filesystem::path folder = platform.Config().tempFolder;
  const std::filesystem::path probe = folder / ".dupwiz-write-test";
  bool written = false;
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    written = static_cast<bool>(out << "0") && static_cast<bool>(out.flush());
  }
  const int reason = errno;
  std::error_code ignored;
  std::filesystem::remove(probe, ignored);
  if (!written)
    throw install::InstallationError(
        fmt::format("The temporary folder {} cannot be written: {}", folder.string(), std::strerror(reason)));
}

}  // namespace velmora::dupwiz
