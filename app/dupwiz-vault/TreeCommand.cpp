/*
 * Takes a document's ID from the command line, opens the installation's database and has the
 * structure printed straight to out.
 */
#include "TreeCommand.h"

#include <limits>

#include "DecimalNumber.h"
#include "install/InstallationConfig.h"
#include "install/InstallationDatabase.h"
#include "install/StructureTree.h"

namespace velmora::vault {

TreeCommand::TreeCommand(CLI::App& program)
    : VaultCommand(program, "tree", "Show the structure of a document from the database", "The installation folder") {
  // The transform makes 007 into 7 before the range check, which refuses 0 and whatever would not
  // fit uid_.
  Options()
      .add_option("UID", uid_, "Unique ID of the top document")
      ->transform(DecimalNumber())
      ->required()
      ->check(CLI::Range(1, std::numeric_limits<std::int32_t>::max()));
}

int TreeCommand::Run(const std::string& folder, std::ostream& out, std::ostream& /*err*/) {
  const install::InstallationConfig config = install::LoadInstallationConfig(folder);
  install::InstallationDatabase database(config);
  install::PrintStructureTree(database.Connection(), uid_, out);
  return 0;
}

}  // namespace velmora::vault
