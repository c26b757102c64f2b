// bench_window INSTALLATION UID [ROUNDS]: "Simulate Duplication" of UID
// clicked in the window, in a real event loop (the offscreen platform will
// do), beside the same click on the form without a window, as the command
// line's simulation makes it. Each round starts a wizard of each kind afresh
// (their starts are not timed), after one simulation that warms the caches.
// Prints, each a median of ROUNDS (default 3):
//   simulation SECONDS   the click without a window (a round's figure: the
//                        mean of one just before and one just after the
//                        click in the window)
//   window SECONDS       the click in the window until the plan is drawn
//   ratio R              window / simulation
// and, over the windowed rounds:
//   longest-pause SECONDS  the longest the event loop waited during a run
//   turns N                the fewest times a run let the event loop go on
// then "filled SECONDS": a window opened on a form that is planned already
// until it is shown, and the plan's sizes.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "host/LocalPlatform.h"
#include "qt/FormView.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Message boxes and beeps go to standard error: nothing may wait for a user.
class QuietUi : public velmora::UiServices {
 public:
  void MessageBox(std::string_view text) override { std::cerr << text << "\n"; }
  void Beep() override {}
  std::string ChooseDirectory(std::string_view, std::string_view) override { return ""; }
};

// One wizard on the installation, started and showing its form.
struct Wizard {
  Wizard(const char* installation, const char* uid)
      : platform(installation, uid, [](const std::string& text) { std::cerr << text << "\n"; }),
        services(platform.ServicesFor(ui)),
        ctx(services) {
    if (velmora::RunStartup(ctx) != velmora::StartupOutcome::FormOpened) throw std::runtime_error("the start failed");
  }
  void CheckPlanned() const {
    if (!ctx.form.DupAssembly.Enabled()) throw std::runtime_error("the simulation failed: " + ctx.RunMessage);
  }

  velmora::host::LocalPlatform platform;
  QuietUi ui;
  velmora::WizardServices services;
  velmora::WizardContext ctx;
};

double SimulateWithoutWindow(const char* installation, const char* uid) {
  Wizard wizard(installation, uid);
  const auto start = Clock::now();
  wizard.ctx.form.testcopy.Click();
  const double seconds = Seconds(Clock::now() - start);
  wizard.CheckPlanned();
  return seconds;
}

struct WindowRun {
  double seconds = 0;
  double longestPause = 0;
  int turns = 0;
};

// The user's click on "Simulate Duplication" in a window that is shown: the
// time until the click's work is done and the window has drawn it, the
// longest stretch in which the event loop did not get to a timer of 5 ms,
// and how often it got to it.
WindowRun SimulateInWindow(const char* installation, const char* uid) {
  Wizard wizard(installation, uid);
  velmora::qt::FormView view(wizard.ctx.form);
  view.show();
  QApplication::processEvents();
  auto* button = view.WidgetAs<QPushButton>("testcopy");

  WindowRun run;
  QElapsedTimer sinceTick;
  bool running = false;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (running) {
      run.longestPause = std::max(run.longestPause, static_cast<double>(sinceTick.nsecsElapsed()) / 1e9);
      ++run.turns;
    }
    sinceTick.restart();
  });
  Clock::time_point start;
  QTimer::singleShot(0, [&] {
    ticks.start(5);
    sinceTick.start();
    running = true;
    start = Clock::now();
    button->click();
    running = false;
    run.longestPause = std::max(run.longestPause, static_cast<double>(sinceTick.nsecsElapsed()) / 1e9);
    // What the window does once the click is over (posted when the run
    // ended), then the window drawn with the plan.
    QTimer::singleShot(0, [&] {
      view.repaint();
      run.seconds = Seconds(Clock::now() - start);
      ticks.stop();
      QApplication::quit();
    });
  });
  QApplication::exec();
  wizard.CheckPlanned();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: bench_window INSTALLATION UID [ROUNDS]\n";
    return 2;
  }
  const int rounds = argc == 4 ? std::max(1, std::stoi(argv[3])) : 3;
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  try {
    SimulateWithoutWindow(argv[1], argv[2]);
    std::vector<double> plain;
    std::vector<double> windowed;
    double longestPause = 0;
    int turns = -1;
    for (int round = 0; round < rounds; ++round) {
      // The click without a window once before and once after the one in
      // it: a run costs more right after another (the disk still writes
      // out the last one's files), which the window's run would pay alone.
      const double before = SimulateWithoutWindow(argv[1], argv[2]);
      const WindowRun run = SimulateInWindow(argv[1], argv[2]);
      plain.push_back((before + SimulateWithoutWindow(argv[1], argv[2])) / 2);
      windowed.push_back(run.seconds);
      longestPause = std::max(longestPause, run.longestPause);
      turns = turns < 0 ? run.turns : std::min(turns, run.turns);
    }
    std::cout << "simulation " << Median(plain) << "\n"
              << "window " << Median(windowed) << "\n"
              << "ratio " << Median(windowed) / Median(plain) << "\n"
              << "longest-pause " << longestPause << "\n"
              << "turns " << turns << "\n";

    Wizard planned(argv[1], argv[2]);
    velmora::WizardForm& form = planned.ctx.form;
    form.testcopy.Click();
    planned.CheckPlanned();
    const auto start = Clock::now();
    velmora::qt::FormView view(form);
    view.show();
    QApplication::processEvents();
    std::cout << "filled " << Seconds(Clock::now() - start) << "\n"
              << "nodes " << form.AsmTree.NodeCount() << " " << form.AsmTree1.NodeCount() << "\n"
              << "rows " << form.ListViewSel.RowCount() << " " << form.ListViewRem.RowCount() << " "
              << form.ListViewCld.RowCount() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "bench_window: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
