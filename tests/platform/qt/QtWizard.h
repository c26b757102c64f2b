#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QTest>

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

// A test on the window of a QtWizard: OpenWindow stands it up on an
// installation, and Widget finds a widget of the window by its name.
class QtWindowTest : public ::testing::Test {
 protected:
  void OpenWindow(const std::filesystem::path& installation) {
    wizard_ = std::make_unique<QtWizard>(installation, "1000");
    ASSERT_EQ(wizard_->Open(), StartupOutcome::FormOpened);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard_->view.get()));
  }

  qt::FormView& View() { return *wizard_->view; }
  WizardContext& Ctx() { return wizard_->ctx; }
  template <typename W>
  W* Widget(const char* name) {
    W* widget = View().WidgetAs<W>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  std::unique_ptr<QtWizard> wizard_;
};

}  // namespace velmora::test
