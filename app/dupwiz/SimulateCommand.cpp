#include "SimulateCommand.h"

#include <unistd.h>

#include "ExitStatus.h"
#include "PlanText.h"
#include "ProgressDisplay.h"
#include "StateJson.h"
#include "WizardSession.h"
#include "text/UpperCaseKey.h"

namespace velmora::dupwiz {
namespace {

// The row of ListViewSel whose text is path (letter case aside, as Windows
// compares paths), first in list order; 0 for none.
std::size_t RowWithText(const ListView& list, std::string_view path) {
  for (std::size_t k = 1; k <= list.RowCount(); ++k) {
    if (EqualsIgnoreCase(list.Row(k).text, path)) return k;
  }
  return 0;
}

// Edits the row OLD_PATH of the plan to NEW_PATH. A path may hold "=", so
// the split is the first "=" whose left side is a path of the plan. An empty
// text when done, else why the rename cannot be made.
std::string Rename(ListView& list, const std::string& rename) {
  for (std::size_t equals = rename.find('='); equals != std::string::npos; equals = rename.find('=', equals + 1)) {
    const std::size_t row = RowWithText(list, std::string_view(rename).substr(0, equals));
    if (row == 0) continue;
    if (!list.EditLabel(row, rename.substr(equals + 1))) {
      return "--rename " + rename + ": the list of the plan takes no edit";
    }
    return "";
  }
  if (rename.find('=') == std::string::npos) return "--rename " + rename + ": give the rename as OLD_PATH=NEW_PATH";
  return "--rename " + rename + ": no row of the plan has the path \"" + rename.substr(0, rename.find('=')) + "\"";
}

// The renames in order; stops at the first that cannot be made and tells why.
std::string RenameAll(ListView& list, const std::vector<std::string>& renames) {
  for (const std::string& rename : renames) {
    if (std::string problem = Rename(list, rename); !problem.empty()) return problem;
  }
  return "";
}

}  // namespace

SimulateCommand::SimulateCommand(CLI::App& app)
    : command_(app.add_subcommand("simulate",
                                  "Start the wizard, set the dialog controls given, press \"Simulate Duplication\" "
                                  "and print the plan")),
      formOptions_(*command_) {
  command_
      ->add_option("--rename", renames_,
                   "After a successful simulation, edit the new path OLD_PATH of the plan to NEW_PATH, as a user "
                   "edits a row of the list (repeatable, applied in order)")
      ->type_name("OLD_PATH=NEW_PATH")
      ->allow_extra_args(false);
  command_->add_flag("--json", json_, "Print the form's state as one JSON object, as \"state --json\" does");
}

int SimulateCommand::Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) {
  WizardSession session(options, err);
  const StartupOutcome outcome = session.Start();
  if (outcome == StartupOutcome::CadUnreachable) return kExitUsage;
  WizardContext& ctx = session.Context();
  bool succeeded = false;
  if (outcome == StartupOutcome::FormOpened) {
    // Throws, before anything is printed, for a choice the form refuses.
    ApplyFormChoices(formOptions_.Choices(), ctx);
    {
      ProgressDisplay progress(ctx.form, err, ::isatty(STDERR_FILENO) == 1);
      ctx.form.testcopy.Click();
    }
    succeeded = ctx.form.IsSimulationValid();
    // A failed simulation leaves no plan to edit.
    const std::string problem = succeeded ? RenameAll(ctx.form.ListViewSel, renames_) : "";
    if (!problem.empty()) {
      err << "dupwiz: " << problem << '\n';
      return kExitUsage;
    }
  }
  if (json_) {
    PrintStateJson(ctx, session.Ui().Messages(), out);
  } else if (outcome == StartupOutcome::FormOpened) {
    PrintPlan(ctx, out);
  }
  if (outcome == StartupOutcome::Refused) return kExitRefused;
  return succeeded ? kExitOpened : kExitFailed;
}

}  // namespace velmora::dupwiz
