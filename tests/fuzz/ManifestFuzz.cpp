// Fixture manifests: any bytes give a manifest or an InstallationError naming
// it, and a manifest that parses is planned or refused with one, before
// anything is written.
#include <set>
#include <string>

#include "FuzzTarget.h"
#include "install/InstallationConfig.h"
#include "install/InstallationPlan.h"
#include "install/Manifest.h"

using namespace velmora;
using namespace velmora::install;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source = "fuzz.json";
  Manifest manifest;
  try {
    manifest = ParseManifest(fuzz::Bytes(data, size), source);
  } catch (const InstallationError& error) {
    fuzz::Check(std::string_view(error.what()).starts_with(source), "an error names the manifest");
    return 0;
  }
  std::set<std::int32_t> uids;
  for (const ManifestDocument& document : manifest.documents) {
    fuzz::Check(document.uid > 0, "a unique ID is positive");
    fuzz::Check(uids.insert(document.uid).second, "a unique ID belongs to one document");
  }
  try {
    const InstallationPlan plan = PlanInstallation("/velmora fuzz/installation", manifest);
    for (const PlannedFile& file : plan.files)
      fuzz::Check(file.hostPath.lexically_normal().string().starts_with("/velmora fuzz/installation/"),
                  "a planned file lies inside the installation");
  } catch (const InstallationError& error) {
    fuzz::Check(std::string_view(error.what()).starts_with(source), "a refused plan names the manifest");
  }
  return 0;
}
