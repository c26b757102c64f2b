/*
 * Starts a wizard session, sets the dialog choices given as options and prints the resulting state
 * as JSON or text. The session must be started before its context is read. When the CAD is
 * unreachable nothing goes to out; when the form was not opened, JSON is still written but the
 * text form is not.
 */
#include "StateCommand.h"

#include "ExitStatus.h"
#include "StateJson.h"
#include "StateSummary.h"
#include "TerminalText.h"
#include "WizardSession.h"

namespace velmora::dupwiz {

StateCommand::StateCommand(CLI::App& app, const GlobalOptions& options)
    : WizardCommand(app, options, "state",
                    "Start the wizard, set the dialog controls given and print the form's state") {
  Options().add_flag("--json", json_, "Print the state as one JSON object");
}

int StateCommand::Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) {
  WizardSession session(options, err);
  const StartupOutcome outcome = session.Start();
  if (outcome == StartupOutcome::CadUnreachable) return kExitUsage;
  // Throws, before anything is printed, for a choice the form refuses.
  if (outcome == StartupOutcome::FormOpened) ApplyFormChoices(Choices(), session.Context());
  if (json_) {
    PrintStateJson(session.Context(), session.Ui().Messages(), out);
  } else if (outcome == StartupOutcome::FormOpened) {
    // Its destructor writes out a held CR or lead byte and flushes, so it has to go before the
    // return.
    TerminalStream text(out);
    PrintStateSummary(session.Context(), text);
  }
  return outcome == StartupOutcome::FormOpened ? kExitOpened : kExitRefused;
}

}  // namespace velmora::dupwiz
