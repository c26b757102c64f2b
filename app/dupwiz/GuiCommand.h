#pragma once

#include "WizardCommand.h"

namespace velmora::dupwiz {

// "gui": starts the wizard on the local platform with the Qt window as its
// user interface, sets the dialog controls that its options name and runs
// the window until the user leaves the wizard or a duplication ends it.
// Exit status as for "state"; a duplication run in the window as for
// "duplicate".
class GuiCommand : public WizardCommand {
 public:
  GuiCommand(CLI::App& app, const GlobalOptions& options);

  int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) override;
};

}  // namespace velmora::dupwiz
