// installation.toml: any bytes give a configuration or an InstallationError
// naming the file; a configuration that loads is written and loads back as
// it was, or its write is refused before the file changes.
#include <string>

#include "FuzzTarget.h"
#include "install/InstallationConfig.h"

using namespace velmora;
using namespace velmora::install;

namespace {

// Compares two configurations field by field. The sizes are compared first because the loops below
// index b.drives and step through b.dataSources using only the bounds of a. Drives must agree in
// order as well as in content. A field added to InstallationConfig has to be added here too, or
// the round trip will not notice when it is lost.
bool Same(const InstallationConfig& a, const InstallationConfig& b) {
  if (a.drives.size() != b.drives.size() || a.dataSources.size() != b.dataSources.size()) return false;
  for (std::size_t i = 0; i < a.drives.size(); ++i) {
    if (a.drives[i].root != b.drives[i].root || a.drives[i].hostDirectory != b.drives[i].hostDirectory) return false;
  }
  for (auto one = a.dataSources.begin(), other = b.dataSources.begin(); one != a.dataSources.end(); ++one, ++other) {
    const sql::DataSource& x = one->second;
    const sql::DataSource& y = other->second;
    if (one->first != other->first || x.driver != y.driver || x.database != y.database || x.host != y.host ||
        x.port != y.port || x.options != y.options || x.baseFolder != y.baseFolder)
      return false;
  }
  return a.root == b.root && a.tempFolder == b.tempFolder && a.usersDirectory == b.usersDirectory &&
         a.databaseSource == b.databaseSource && a.databaseUser == b.databaseUser &&
         a.passwordEnvironment == b.passwordEnvironment && a.passwordFile == b.passwordFile &&
         a.pdmOptions == b.pdmOptions && a.waitUnitMilliseconds == b.waitUnitMilliseconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::WriteScratchFile("installation.toml", fuzz::Bytes(data, size));
  InstallationConfig config;
  try {
    // Only InstallationError is caught, so any other exception leaves the target and counts as a
    // failure.
    config = LoadInstallationConfig(fuzz::ScratchFolder());
  } catch (const InstallationError& error) {
    fuzz::Check(std::string_view(error.what()).find(file.string()) != std::string_view::npos,
                "an error names the configuration file");
    return 0;
  }
  try {
    // Both outcomes go on to the reload below. After a write it reads the new text, and after a
    // refusal it reads the original bytes, so a refusal that had already touched the file would
    // show up there. That reload stands outside any try block, so an InstallationError from it
    // fails the run.
    WriteInstallationConfig(config);
  } catch (const InstallationError& error) {
    fuzz::Check(std::string_view(error.what()).find(file.string()) != std::string_view::npos,
                "a refused write names the configuration file");
  }
  // Written or refused, the file holds the configuration.
  fuzz::Check(Same(LoadInstallationConfig(fuzz::ScratchFolder()), config), "a written configuration loads back");
  return 0;
}
