#pragma once

#include <filesystem>
#include <ostream>

#include "ConsoleUi.h"
#include "GlobalOptions.h"
#include "host/LocalPlatform.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// One wizard on the local platform of an installation, with the console as
// its user interface: what every command starts from.
class WizardSession {
 public:
  // Throws install::InstallationError for an installation that cannot be used.
  WizardSession(const GlobalOptions& options, std::ostream& err);
  WizardSession(const WizardSession&) = delete;
  WizardSession& operator=(const WizardSession&) = delete;

  // Runs the entry sequence, as the PDM environment starting the wizard does,
  // then checks the installation (CheckInstallation).
  StartupOutcome Start();

  WizardContext& Context() { return ctx_; }
  ConsoleUi& Ui() { return ui_; }
  host::LocalPlatform& Platform() { return platform_; }
  // Progress is shown on the error stream.
  bool ErrIsTerminal() const { return errIsTerminal_; }

 private:
  bool errIsTerminal_;
  ConsoleUi ui_;
  host::LocalPlatform platform_;
  WizardServices services_;
  WizardContext ctx_;
};

// After the entry sequence, whose messages the user has seen as the dialog
// shows them: the services no command can do without, the database with its
// document table and the session's temporary folder, work. Throws
// install::InstallationError with the reason, which ends every command with
// the status of an installation that cannot be used. Tells the user of the
// other workstations' session folders that the start's cleanup left.
void CheckInstallation(const host::LocalPlatform& platform, WizardContext& ctx);

}  // namespace velmora::dupwiz
