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

  // Runs the entry sequence, as the PDM environment starting the wizard does.
  StartupOutcome Start() { return RunStartup(ctx_); }

  WizardContext& Context() { return ctx_; }
  ConsoleUi& Ui() { return ui_; }
  host::LocalPlatform& Platform() { return platform_; }

 private:
  ConsoleUi ui_;
  host::LocalPlatform platform_;
  WizardServices services_;
  WizardContext ctx_;
};

}  // namespace velmora::dupwiz
