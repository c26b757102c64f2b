#include "GuiCommand.h"

#include "ExitStatus.h"

#ifdef VELMORA_WITH_QT

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "DuplicationFacts.h"
#include "DuplicationText.h"
#include "StopSignals.h"
#include "TerminalText.h"
#include "WizardSession.h"
#include "host/LocalPlatform.h"
#include "journal/ProgressLine.h"
#include "qt/FormView.h"
#include "qt/QtUiServices.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

namespace {

// One wizard on the local platform of an installation, with the Qt services
// as its user interface. The texts the CAD application sends to the user
// are message boxes too.
struct GuiSession {
  explicit GuiSession(const GlobalOptions& options)
      : platform(options.installation, options.selection,
                 [this](const std::string& text) {
                   if (ui) ui->MessageBox(text);
                 }),
        ui(std::make_unique<qt::QtUiServices>(platform.Drives())),
        services(platform.ServicesFor(*ui)),
        ctx(services) {}

  host::LocalPlatform platform;
  // Made after the platform, whose drive map it browses.
  std::unique_ptr<qt::QtUiServices> ui;
  WizardServices services;
  WizardContext ctx;
};

// The window closed because a duplication ended the wizard: the user is told
// what is open now, and the terminal gets the whole account, as "duplicate"
// prints it.
int ReportDuplication(GuiSession& session, std::ostream& out) {
  WizardForm& form = session.ctx.form;
  const std::string topCopy = PlannedTopCopy(form);
  const DuplicationFacts facts =
      CollectDuplicationFacts(session.ctx, session.platform.Cad(), form.OpenAsm.Value(), topCopy);
  session.ui->MessageBox(facts.opened.empty() ? "The copies are made; no document was opened."
                                              : "The new document " + facts.opened + " is open.");
  TerminalStream text(out);
  PrintDuplication(facts, session.ctx.physicalNames, text);
  return facts.Complete() ? kExitOpened : kExitFailed;
}

// Whether Qt finds a screen to open the window on: a platform plugin that
// needs none (offscreen, vnc, ...), or the X or Wayland display that the
// default and the xcb and wayland plugins use. Without one, QApplication
// aborts the process.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  const std::string platform = chosen ? chosen : "";
  if (platform.starts_with("xcb")) return set("DISPLAY");
  if (platform.starts_with("wayland")) return set("WAYLAND_DISPLAY");
  if (!platform.empty()) return true;
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int RunWindow(GuiSession& session, const FormChoices& choices, std::ostream& out) {
  const StartupOutcome outcome = RunStartup(session.ctx);
  if (outcome == StartupOutcome::CadUnreachable) return kExitUsage;
  CheckInstallation(session.platform, session.ctx);
  if (outcome == StartupOutcome::Refused) return kExitRefused;
  ApplyFormChoices(choices, session.ctx);
  if (session.ctx.form.IsClosed()) return kExitOpened;

  // The view shows itself, as the form is shown.
  qt::FormView view(session.ctx.form);
  session.ui->SetWindow(&view);
  // Ctrl-C or a TERM: a run in progress ends as a failure does, between two
  // documents; the window closes when the event loop next looks. While a
  // run goes, the window repaints and takes a click on "Cancel" (the run
  // disabled everything else) after the form's changes and between two
  // documents, every few dozen milliseconds.
  const StopSignals stop;
  session.ctx.services.stopRequested = [&stop, &view] {
    view.KeepLive();
    return stop.Requested();
  };
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&stop] {
    if (stop.Requested()) QApplication::exit();
  });
  watch.start(100);
  QApplication::exec();
  watch.stop();
  session.ctx.services.stopRequested = nullptr;
  session.ui->SetWindow(nullptr);
  if (stop.Requested()) return stop.ExitStatus();
  if (session.ctx.Duplication.finished) return ReportDuplication(session, out);
  return kExitOpened;
}

}  // namespace

}  // namespace velmora::dupwiz

#endif  // VELMORA_WITH_QT

namespace velmora::dupwiz {

GuiCommand::GuiCommand(CLI::App& app, const GlobalOptions& options)
    : WizardCommand(app, options, "gui", "Start the wizard in its window, with the dialog controls given set") {}

#ifndef VELMORA_WITH_QT

int GuiCommand::Run(const GlobalOptions&, std::ostream&, std::ostream& err) {
  err << "dupwiz: this dupwiz was built without its window (VELMORA_BUILD_QT=OFF); use \"state\"\n";
  return kExitUsage;
}

#else

int GuiCommand::Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) {
  if (!HasDisplay()) {
    err << "dupwiz: gui: no display to open the window on: set DISPLAY, run it under xvfb-run, or set "
           "QT_QPA_PLATFORM=offscreen\n";
    return kExitUsage;
  }
  // Qt keeps argc and argv for the life of the application. A caller that
  // has the process's one application already (a test) lends it.
  int argc = 1;
  char name[] = "dupwiz";
  char* argv[] = {name, nullptr};
  std::optional<QApplication> app;
  if (QApplication::instance() == nullptr) app.emplace(argc, argv);
  QApplication::setApplicationName("dupwiz");
  // Fusion draws the colours of the layout on every platform.
  QApplication::setStyle("Fusion");
  try {
    GuiSession session(options);
    // The recovery at the start is told on the terminal the window was started from.
    if (options.errIsTerminal) session.platform.Journal().SetRecoveryProgress(journal::ProgressLine(err));
    return RunWindow(session, Choices(), out);
  } catch (const std::exception& error) {
    // The user of a window may have no terminal: the reason goes to both.
    err << TerminalText(std::string("dupwiz: ") + error.what()) << '\n';
    QMessageBox::critical(nullptr, "Duplication Wizard", QString::fromUtf8(error.what()));
    return kExitUsage;
  }
}

#endif  // VELMORA_WITH_QT

}  // namespace velmora::dupwiz
