#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DuplicationFacts.h"
#include "ReportFile.h"
#include "WizardCommand.h"
#include "WizardSession.h"
#include "form/CommandButton.h"

namespace velmora::dupwiz {

// "simulate [options] [--click-node TEXT ...] [--rename OLD_PATH=NEW_PATH ...]
// [--json] [--report FILE]": starts the wizard, sets the dialog controls its
// options name, presses "Simulate Duplication", then edits the plan as a user
// edits the rows of the result list, and prints the plan (or the form's state
// as JSON); --report writes the plan to an HTML page as well.
class SimulateCommand : public WizardCommand {
 public:
  SimulateCommand(CLI::App& app, const GlobalOptions& options);

  // 0 when the simulation succeeded, 1 when it failed, 3 when the start was
  // refused, 2 for a rename of a path the plan does not hold.
  int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) override;

 protected:
  // A command that goes on from the simulation, with the same options.
  SimulateCommand(CLI::App& app, const GlobalOptions& options, const std::string& name, const std::string& description);

  enum class Simulated { Refused, Failed, Succeeded };
  // The steps "simulate" takes: the start, the dialog controls, "Simulate
  // Duplication" (with the tree clicks and a second press when clicks are
  // given), then the renames when the simulation succeeded. Nothing when the
  // CAD application cannot be reached. Throws FormChoiceError for a choice,
  // click or rename the form cannot take, before anything is printed.
  std::optional<Simulated> Simulate(WizardSession& session, std::ostream& err);
  bool Json() const { return json_; }
  // The file --report names, made ready before the run: "" asks for none.
  const std::string& ReportPath() const { return report_; }
  // Writes the report box's text to err as the dialog shows it after a
  // failure, its lines ending with LF alone.
  static void TellFailure(const WizardForm& form, std::ostream& err);
  // Writes the plan report of the session's form to report, when one is wanted.
  static void WriteReport(ReportFile& report, WizardSession& session, bool failed,
                          const DuplicationFacts* duplication = nullptr);

 private:
  void AddOptions();

  std::vector<std::string> clicks_;
  std::vector<std::string> renames_;
  bool json_ = false;
  std::string report_;
};

// Clicks button, with the progress bar and its label shown on err while the
// handler runs when err is a terminal.
void PressWithProgress(WizardForm& form, CommandButton& button, std::ostream& err, bool errIsTerminal);

}  // namespace velmora::dupwiz
