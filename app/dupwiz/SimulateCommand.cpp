/*
 * Drives the wizard form from command-line options and turns what happens into output and an exit
 * status. Simulate starts the session, applies the choices, presses the button, replays clicks and
 * edits rows, and Run prints and reports afterwards. The form in the session's context carries the
 * results between these steps, so the printers read it only once Simulate has returned.
 */
#include "SimulateCommand.h"

#include "ExitStatus.h"
#include "PlanEdits.h"
#include "PlanReport.h"
#include "PlanText.h"
#include "ProgressDisplay.h"
#include "StateJson.h"
#include "TerminalText.h"
#include "form/WizardForm.h"

namespace velmora::dupwiz {

SimulateCommand::SimulateCommand(CLI::App& app, const GlobalOptions& options)
    : SimulateCommand(app, options, "simulate",
                      "Start the wizard, set the dialog controls given, press \"Simulate Duplication\" and print "
                      "the plan") {}

SimulateCommand::SimulateCommand(CLI::App& app, const GlobalOptions& options, const std::string& name,
                                 const std::string& description)
    : WizardCommand(app, options, name, description) {
  // Called here alone: the public constructor delegates to this one, so a derived command gets the
  // same options and none is registered twice.
  AddOptions();
}

void SimulateCommand::AddOptions() {
  // Without allow_extra_args(false) a vector option would go on taking the words after its first
  // value; now each click needs its own flag.
  Options()
      .add_option("--click-node", clicks_,
                  "After a first simulation, click the node TEXT of the new document structure (the first one "
                  "showing it), as a user adds a component to the selection or takes it out, then simulate again "
                  "(repeatable, clicked in order)")
      ->type_name("TEXT")
      ->allow_extra_args(false);
  Options()
      .add_option("--rename", renames_,
                  "After a successful simulation, edit the new path OLD_PATH of the plan to NEW_PATH, as a user "
                  "edits a row of the list (repeatable, applied in order)")
      ->type_name("OLD_PATH=NEW_PATH")
      ->allow_extra_args(false);
  Options().add_flag("--json", json_, "Print the form's state as one JSON object, as \"state --json\" does");
  Options()
      .add_option("--report", report_,
                  "Also write the plan to FILE as one HTML page that holds everything it shows: the document, "
                  "the options, the outcome, the new document structure and the result lists")
      ->type_name("FILE");
}

void SimulateCommand::TellFailure(const WizardForm& form, std::ostream& err) {
  err << TerminalText(form.ErrorBox.Text()) << '\n';
}

void SimulateCommand::WriteReport(ReportFile& report, WizardSession& session, bool failed,
                                  const DuplicationFacts* duplication) {
  // Leaves before the pictures are drawn, so a run without a report does not pay for them.
  if (!report.Wanted()) return;
  const WizardContext& ctx = session.Context();
  const ReportPictures pictures = DrawReportPictures(ctx.form.ImageList);
  report.Write(PlanReportHtml({ctx, session.Ui().Messages(), failed, duplication, pictures}));
}

void PressWithProgress(WizardForm& form, CommandButton& button, std::ostream& err, bool errIsTerminal) {
  // Must be declared before the click: it shows progress for as long as it lives, and its
  // destructor runs even if the handler throws.
  ProgressDisplay progress(form, err, errIsTerminal);
  button.Click();
}

std::optional<SimulateCommand::Simulated> SimulateCommand::Simulate(WizardSession& session, std::ostream& err) {
  const StartupOutcome outcome = session.Start();
  if (outcome == StartupOutcome::CadUnreachable) return std::nullopt;
  if (outcome == StartupOutcome::Refused) return Simulated::Refused;
  WizardContext& ctx = session.Context();
  ApplyFormChoices(Choices(), ctx);
  // With clicks given, this press supplies the tree they act on; validity is tested only after the
  // last press.
  PressWithProgress(ctx.form, ctx.form.testcopy, err, session.ErrIsTerminal());
  if (!clicks_.empty()) {
    // A refused click leaves its reason in the report box: no second run over it.
    if (!ClickTreeNodes(ctx, session.Ui(), clicks_)) return Simulated::Failed;
    PressWithProgress(ctx.form, ctx.form.testcopy, err, session.ErrIsTerminal());
  }
  // A failed simulation leaves no plan to edit.
  if (!ctx.form.IsSimulationValid()) return Simulated::Failed;
  // Edits the list in place, so the printed plan and the report show the new paths.
  RenameRows(ctx.form.ListViewSel, renames_);
  return Simulated::Succeeded;
}

int SimulateCommand::Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) {
  ReportFile report(report_);
  WizardSession session(options, err);
  const std::optional<Simulated> simulated = Simulate(session, err);
  if (!simulated) return kExitUsage;
  if (json_) {
    // JSON is printed even after a refused start, which gets no text plan.
    PrintStateJson(session.Context(), session.Ui().Messages(), out);
  } else if (*simulated != Simulated::Refused) {
    TerminalStream text(out);
    PrintPlan(session.Context(), text);
  }
  if (*simulated == Simulated::Failed) TellFailure(session.Context().form, err);
  // A refused start counts as failed here too: with a report wanted, the page is written before
  // kExitRefused is returned.
  WriteReport(report, session, *simulated != Simulated::Succeeded);
  if (*simulated == Simulated::Refused) return kExitRefused;
  return *simulated == Simulated::Succeeded ? kExitOpened : kExitFailed;
}

}  // namespace velmora::dupwiz
