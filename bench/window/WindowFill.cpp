// bench_window INSTALLATION UID: simulates the duplication of UID without a
// window, then opens the window (under the offscreen platform) on the planned
// form and prints "filled SECONDS" for the time from the simulation's end to
// the window shown with its trees and lists filled, and the sizes it showed.
#include <QApplication>
#include <QTreeWidget>

#include <chrono>
#include <iostream>
#include <string>

#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "host/LocalPlatform.h"
#include "qt/FormView.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace {

// Message boxes and beeps go to standard error: nothing may wait for a user.
class QuietUi : public velmora::UiServices {
 public:
  void MessageBox(std::string_view text) override { std::cerr << text << "\n"; }
  void Beep() override {}
  std::string ChooseDirectory(std::string_view, std::string_view) override { return ""; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bench_window INSTALLATION UID\n";
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  velmora::host::LocalPlatform platform(argv[1], argv[2], [](const std::string& text) { std::cerr << text << "\n"; });
  QuietUi ui;
  velmora::WizardServices services = platform.ServicesFor(ui);
  velmora::WizardContext ctx(services);
  if (velmora::RunStartup(ctx) != velmora::StartupOutcome::FormOpened) return 1;
  velmora::WizardForm& form = ctx.form;
  form.testcopy.Click();
  if (!form.DupAssembly.Enabled()) {
    std::cerr << "the simulation failed: " << ctx.RunMessage << "\n";
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  velmora::qt::FormView view(form);
  view.show();
  QApplication::processEvents();
  const std::chrono::duration<double> filled = std::chrono::steady_clock::now() - start;
  std::cout << "filled " << filled.count() << "\n"
            << "nodes " << form.AsmTree.NodeCount() << " " << form.AsmTree1.NodeCount() << "\n"
            << "rows " << form.ListViewSel.RowCount() << " " << form.ListViewRem.RowCount() << " "
            << form.ListViewCld.RowCount() << "\n";
  return 0;
}
