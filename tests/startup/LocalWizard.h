#pragma once

#include <filesystem>
#include <string>

#include "host/LocalPlatform.h"
#include "install/CreateInstallation.h"
#include "install/Manifest.h"
#include "RecordingUi.h"
#include "startup/WizardContext.h"

namespace velmora::test {

// Builds an installation from manifest JSON text in folder.
inline void InstallManifest(const std::filesystem::path& folder, const std::string& manifestJson) {
  install::CreateInstallation(folder, install::ParseManifest(manifestJson));
}

// A whole wizard on the local platform of an installation folder, as the
// executable stands it up, with a recording UI. files replaces the
// platform's file services when given (to inject a fault).
struct LocalWizard {
  LocalWizard(const std::filesystem::path& installation, std::string selection, FileServices* files = nullptr)
      : platform(installation, std::move(selection), [this](const std::string& text) { ui.UserMessage(text); }),
        services{platform.Connector(),
                 files ? *files : platform.Files(),
                 platform.SqlDatabase(),
                 ui,
                 platform.Config().root.string(),
                 platform.Config().usersDirectory,
                 platform.Connection()},
        ctx(services) {}

  RecordingUi ui;
  host::LocalPlatform platform;
  WizardServices services;
  WizardContext ctx;
};

}  // namespace velmora::test
