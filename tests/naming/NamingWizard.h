#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "HostCommandRecorder.h"
#include "TempDir.h"
#include "WizardFixture.h"
#include "naming/NewNames.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace velmora::test {

// A wizard started on an installation made from a manifest, as the executable
// starts it, with the run's database connection open and every command to the
// PDM host recorded.
class NamingWizard {
 public:
  NamingWizard(const std::filesystem::path& installation, const std::string& selection)
      : wizard_(std::make_unique<LocalWizard>(installation, selection)) {
    if (wizard_->Start() != StartupOutcome::FormOpened)
      throw std::runtime_error("the wizard did not open on " + selection);
    run_ = OpenConnection(wizard_->ctx.services.database, wizard_->ctx.connection);
    recorder_ = std::make_unique<HostCommandRecorder>(wizard_->platform);
  }

  WizardContext& ctx() { return wizard_->ctx; }
  ComponentTable& table() { return wizard_->ctx.ComponentTable; }
  DatabaseConnection& run() { return *run_; }
  HostCommandRecorder& host() { return *recorder_; }
  // Every message the user was shown, the CAD application's included.
  const std::vector<std::string>& messages() const { return wizard_->ui.messages; }

  // PlanComponentCopy with the affix and modes of the settings, as the run passes them.
  std::string Plan(const std::string& uid) {
    const WizardSettings& s = ctx().Settings;
    return PlanComponentCopy(ctx(), *run_, uid, s.affixText, s.namingMode, s.targetDirectories);
  }

  std::filesystem::path HostPath(const std::string& windowsPath) const {
    const auto path = wizard_->platform.Drives().ToHost(windowsPath);
    if (!path) throw std::runtime_error(windowsPath + " is on no mapped drive");
    return *path;
  }
  // The bytes of a document file; "<missing>" when there is none.
  std::string FileBytes(const std::string& windowsPath) const {
    std::ifstream in(HostPath(windowsPath), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The installation's temporary folder, where the host's answers lie.
  std::filesystem::path TempFile(std::string_view name) const { return wizard_->platform.Config().tempFolder / name; }

 private:
  std::unique_ptr<LocalWizard> wizard_;
  std::unique_ptr<DatabaseConnection> run_;
  std::unique_ptr<HostCommandRecorder> recorder_;  // first to go, while the host still stands
};

}  // namespace velmora::test
