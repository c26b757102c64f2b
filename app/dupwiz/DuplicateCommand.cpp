/*
 * Simulates first and duplicates only when the simulation succeeded, then gathers the facts of the
 * run and tells them on err, on out and in the report file. A missing simulation result ends as a
 * usage error, and a refusal returns early. Another unsuccessful simulation skips the run and goes
 * through the same reporting with facts as constructed.
 */
#include "DuplicateCommand.h"

#include "DuplicationFacts.h"
#include "DuplicationText.h"
#include "ExitStatus.h"
#include "StateJson.h"
#include "StopSignals.h"
#include "TerminalText.h"
#include "form/WizardForm.h"

namespace velmora::dupwiz {

DuplicateCommand::DuplicateCommand(CLI::App& app, const GlobalOptions& options)
    : SimulateCommand(app, options, "duplicate",
                      "Start the wizard, set the dialog controls given, press \"Simulate Duplication\" and, when "
                      "it succeeded, \"Duplicate Document\"; print what was copied, registered and opened") {}

int DuplicateCommand::Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) {
  ReportFile report(ReportPath());
  WizardSession session(options, err);
  const std::optional<Simulated> simulated = Simulate(session, err);
  if (!simulated) return kExitUsage;
  WizardContext& ctx = session.Context();
  if (*simulated == Simulated::Refused) {
    if (Json()) PrintStateJson(ctx, session.Ui().Messages(), out);
    WriteReport(report, session, true);
    return kExitRefused;
  }

  DuplicationFacts facts;
  int stopped = 0;
  if (*simulated == Simulated::Succeeded) {
    WizardForm& form = ctx.form;
    // Both are read from the form before the button is pressed, as the run may change it.
    const bool openAsked = form.OpenAsm.Value();
    const std::string topCopy = PlannedTopCopy(form);
    {
      // Ctrl-C or a TERM during the run ends it as a failure does.
      const StopSignals stop;
      ctx.services.stopRequested = [&stop] { return stop.Requested(); };
      PressWithProgress(form, form.DupAssembly, err, session.ErrIsTerminal());
      // The callback refers to stop, so it is cleared before stop is destroyed at the end of this
      // block; the status is saved for the same reason.
      ctx.services.stopRequested = nullptr;
      stopped = stop.ExitStatus();
    }
    facts = CollectDuplicationFacts(ctx, session.Platform().Cad(), openAsked, topCopy);
  }
  // A failed run is told as the dialog tells it, in the report box.
  if (!facts.finished) TellFailure(ctx.form, err);
  // The handler has told the other copies that were not registered.
  for (const RegistrationFailure& failure : facts.unconfirmed) {
    err << TerminalText("dupwiz: not registered: " + failure.newPath + ": " + failure.reason) << '\n';
  }
  if (!facts.notOpened.empty()) err << TerminalText("dupwiz: " + facts.notOpened) << '\n';

  // JSON is printed for a failed run too, the text only for a finished one.
  if (Json()) {
    PrintStateJson(ctx, session.Ui().Messages(), out,
                   [&facts](JsonWriter& json) { json.Member("duplication", DuplicationJson(facts)); });
  } else if (facts.finished) {
    TerminalStream text(out);
    PrintDuplication(facts, ctx.physicalNames, text);
  }
  WriteReport(report, session, !facts.Complete(), &facts);
  // A stop by signal decides the exit status even when the facts are complete.
  if (stopped != 0) return stopped;
  return facts.Complete() ? kExitOpened : kExitFailed;
}

}  // namespace velmora::dupwiz
