/*
 * Picks the manifest, built in or loaded from a file, and creates the installation from it on the
 * database the options select. Failures are thrown to the entry point.
 */
#include "InitCommand.h"

#include <fmt/core.h>

#include "VaultStatus.h"
#include "install/CreateInstallation.h"
#include "install/SampleProduct.h"

namespace velmora::vault {

InitCommand::InitCommand(CLI::App& program)
    : VaultCommand(program, "init", "Create an installation from the sample product or a manifest",
                   "The installation folder (new or empty)") {
  auto* sampleFlag = Options().add_flag("--sample", sample_, "Install the sample product");
  auto* manifestOption = Options().add_option("--manifest", manifestFile_, "Install the fixture manifest FILE (JSON)");
  // Leaves Run at most one source to choose from.
  sampleFlag->excludes(manifestOption);
  database_.AddTo(Options());
}

int InitCommand::Run(const std::string& folder, std::ostream& out, std::ostream& err) {
  // The parser does not require either option, so their absence is caught here; an empty
  // --manifest counts as absent.
  if (!sample_ && manifestFile_.empty()) {
    err << "dupwiz-vault: init: give --sample or --manifest FILE\n";
    return kBadInput;
  }
  const install::Manifest manifest = sample_ ? install::SampleManifest() : install::LoadManifest(manifestFile_);
  install::CreateInstallation(folder, manifest, database_.Target());
  out << fmt::format("created the installation {} with {} documents\n", folder, manifest.documents.size());
  return 0;
}

}  // namespace velmora::vault
