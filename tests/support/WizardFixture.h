#pragma once

#include <filesystem>
#include <functional>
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
#include "pdm/CadApplication.h"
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

// How a LocalWizard wraps the platform's own services, to inject a fault or
// watch them: each function is given the platform's service and returns the
// service the wizard uses in its place, which calls on to it (derived from
// ForwardingFileServices, a database whose connections derive from
// ForwardingConnection, derived from ForwardingCadApplication, each
// overriding only its hooks). An empty function leaves the service as it is.
struct WizardDecorators {
  std::function<std::unique_ptr<FileServices>(FileServices&)> files;
  std::function<std::unique_ptr<Database>(Database&)> database;
  // The wizard's CAD application object, once the start has attached it.
  std::function<std::unique_ptr<CadApplication>(std::unique_ptr<CadApplication>)> cad;
};

// A decorator that wraps the service in a Wrapper made from it and points
// kept at that Wrapper, which lives as long as the wizard.
template <class Service, class Wrapper>
std::function<std::unique_ptr<Service>(Service&)> Keep(Wrapper*& kept) {
  return [&kept](Service& inner) {
    auto wrapper = std::make_unique<Wrapper>(inner);
    kept = wrapper.get();
    return std::unique_ptr<Service>(std::move(wrapper));
  };
}

// A whole wizard on the local platform of an installation folder, as the
// executable stands it up, with a scripted UI. The wizard is not started:
// call Start().
struct LocalWizard {
  LocalWizard(const std::filesystem::path& installation, std::string selection, WizardDecorators decorators = {})
      : platform(installation, std::move(selection), [this](const std::string& text) { ui.UserMessage(text); }),
        files_(decorators.files ? decorators.files(platform.Files()) : nullptr),
        database_(decorators.database ? decorators.database(platform.SqlDatabase()) : nullptr),
        decorateCad_(std::move(decorators.cad)),
        services(platform.ServicesFor(ui, files_.get(), database_.get())),
        ctx(services) {}

  StartupOutcome Start() {
    const StartupOutcome outcome = RunStartup(ctx);
    if (decorateCad_ && ctx.CadApplication) ctx.CadApplication = decorateCad_(std::move(ctx.CadApplication));
    return outcome;
  }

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

 private:
  std::unique_ptr<FileServices> files_;  // the decorated services, after the platform's and before the wizard's
  std::unique_ptr<Database> database_;
  std::function<std::unique_ptr<CadApplication>(std::unique_ptr<CadApplication>)> decorateCad_;

 public:
  WizardServices services;
  WizardContext ctx;
};

}  // namespace velmora::test
