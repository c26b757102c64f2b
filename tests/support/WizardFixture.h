#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "TempDir.h"
#include "files/FileServices.h"
#include "form/UiServices.h"
#include "host/LocalPlatform.h"
#include "install/CreateInstallation.h"
#include "install/Manifest.h"
#include "pdm/Database.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace velmora::test {

// Builds an installation from manifest JSON text in folder.
inline void InstallManifest(const std::filesystem::path& folder, const std::string& manifestJson) {
  install::CreateInstallation(folder, install::ParseManifest(manifestJson));
}

// An installation built from manifest JSON text in a temporary folder.
class ManifestInstallation {
 public:
  explicit ManifestInstallation(const std::string& manifestJson) { InstallManifest(folder(), manifestJson); }
  std::filesystem::path folder() const { return dir_ / "installation"; }

 private:
  TempDir dir_;
};

// A test suite whose tests share one installation built from Manifest, made
// before the first test and removed after the last. Base is the gtest
// fixture (::testing::Test or ::testing::TestWithParam<...>).
template <const char* Manifest, class Base = ::testing::Test>
class SharedInstallationTest : public Base {
 protected:
  static void SetUpTestSuite() { installation_ = std::make_unique<ManifestInstallation>(Manifest); }
  static void TearDownTestSuite() { installation_.reset(); }
  static std::filesystem::path Installation() { return installation_->folder(); }

 private:
  static inline std::unique_ptr<ManifestInstallation> installation_;
};

// What a LocalWizard takes instead of the platform's own services, to
// inject a fault or watch them; nullptr keeps the platform's.
struct WizardOverrides {
  FileServices* files = nullptr;
  Database* database = nullptr;
};

// A whole wizard on the local platform of an installation folder, as the
// executable stands it up, with a scripted UI. The wizard is not started:
// call Start().
struct LocalWizard {
  LocalWizard(const std::filesystem::path& installation, std::string selection, WizardOverrides overrides = {})
      : platform(installation, std::move(selection), [this](const std::string& text) { ui.UserMessage(text); }),
        services(platform.ServicesFor(ui, overrides.files, overrides.database)),
        ctx(services) {}

  StartupOutcome Start() { return RunStartup(ctx); }

  // The parameter file of the manifest's default user, "designer".
  std::string ParameterFile() const { return platform.Config().usersDirectory + "designer\\AsmWizard.par"; }
  // Writes the parameter file from lines (CR LF added), before Start().
  void WriteParameterFile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    platform.Files().WriteText(ParameterFile(), text, TextMode::Write);
  }

  ScriptedUi ui;
  host::LocalPlatform platform;
  WizardServices services;
  WizardContext ctx;
};

// The form after a failed simulation or duplication: the message in red on
// the "Reports" page and a new simulation needed before the duplication.
inline void ExpectRunFailureShown(const WizardContext& ctx, const std::string& message) {
  const WizardForm& form = ctx.form;
  EXPECT_EQ(ctx.RunMessage, message);
  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation error  :\r\n" + message);
  EXPECT_EQ(form.ErrorBox.ForeColour(), colours::Red);
  EXPECT_FALSE(form.IsSimulationValid());
  EXPECT_EQ(form.DupAssembly.BackColour(), colours::Red);
  EXPECT_EQ(form.testcopy.BackColour(), colours::Green);
  EXPECT_EQ(form.MultiPage2.Value(), 1u);
}

}  // namespace velmora::test
