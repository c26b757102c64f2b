#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "WizardFixture.h"
#include "host/LocalPlatform.h"
#include "qt/FormView.h"
#include "qt/QtUiServices.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace velmora::test {

// A whole wizard on the local platform of an installation with the Qt
// services, as `dupwiz gui` stands it up; Open() runs the start and opens
// the window on the form.
struct QtWizard {
  QtWizard(const std::filesystem::path& installation, std::string selection)
      : platform(installation, std::move(selection), [this](const std::string& text) { ui.MessageBox(text); }),
        ui(platform.Drives()),
        services(platform.ServicesFor(ui)),
        ctx(services) {}

  StartupOutcome Open() {
    const StartupOutcome outcome = RunStartup(ctx);
    if (outcome == StartupOutcome::FormOpened) {
      view = std::make_unique<qt::FormView>(ctx.form);
      ui.SetWindow(view.get());
    }
    return outcome;
  }

  host::LocalPlatform platform;
  qt::QtUiServices ui;
  WizardServices services;
  WizardContext ctx;
  std::unique_ptr<qt::FormView> view;
};

}  // namespace velmora::test
