#pragma once

#include "WizardCommand.h"

namespace velmora::dupwiz {

// "state [--json]": starts the wizard as the dialog would and prints the
// form's state, as JSON or as a short summary, after setting the dialog
// controls that its options name.
class StateCommand : public WizardCommand {
 public:
  StateCommand(CLI::App& app, const GlobalOptions& options);

  int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) override;

 private:
  bool json_ = false;
};

}  // namespace velmora::dupwiz
