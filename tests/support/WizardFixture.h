#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "files/FileServices.h"
#include "form/UiServices.h"
#include "host/LocalPlatform.h"
#include "install/CreateInstallation.h"
#include "install/Manifest.h"
#include "startup/Startup.h"
#include "startup/WizardContext.h"

namespace velmora::test {

// A UI that keeps every message and answers the directory chooser from a
// script: each call takes the next answer ("" = cancelled; cancelled when the
// script has run out).
class ScriptedUi : public UiServices {
 public:
  struct ChooserCall {
    std::string start;
    std::string title;
  };

  void MessageBox(std::string_view text) override { messages.emplace_back(text); }
  void Beep() override { ++beeps; }
  std::string ChooseDirectory(std::string_view start, std::string_view title) override {
    chooserCalls.push_back({std::string(start), std::string(title)});
    if (chooserAnswers.empty()) return "";
    std::string answer = chooserAnswers.front();
    chooserAnswers.pop_front();
    return answer;
  }

  std::vector<std::string> messages;
  std::deque<std::string> chooserAnswers;
  std::vector<ChooserCall> chooserCalls;
  int beeps = 0;
};

// A wizard on the local platform of an installation folder, as the executable
// stands it up. database replaces the platform's SQL client when given (to
// inject a fault). The wizard is not started: call Start().
struct FormWizard {
  FormWizard(const std::filesystem::path& installation, std::string selection, Database* database = nullptr)
      : platform(installation, std::move(selection), [this](const std::string& text) { ui.MessageBox(text); }),
        services{platform.Connector(),
                 platform.Files(),
                 database ? *database : platform.SqlDatabase(),
                 ui,
                 platform.Config().root.string(),
                 platform.Config().usersDirectory,
                 platform.Connection()},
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

// An installation built from manifest JSON text in a temporary folder.
class ManifestInstallation {
 public:
  explicit ManifestInstallation(const std::string& manifestJson) {
    install::CreateInstallation(folder(), install::ParseManifest(manifestJson));
  }
  std::filesystem::path folder() const { return dir_ / "installation"; }

 private:
  TempDir dir_;
};

}  // namespace velmora::test
