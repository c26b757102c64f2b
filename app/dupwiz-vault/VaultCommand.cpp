#include "VaultCommand.h"

#include <fmt/core.h>

#include "VaultStatus.h"

namespace velmora::vault {

VaultCommand::VaultCommand(CLI::App& program, const std::string& name, const std::string& description,
                           const std::string& folderDescription)
    : cli::Command(program, name, description) {
  Options().add_option("DIR", folder_, folderDescription)->required();
}

int VaultCommand::Execute(std::ostream& out, std::ostream& err) {
  if (folder_.empty()) {
    // An empty argument is no folder; the file system's own complaint would not say so.
    err << fmt::format("dupwiz-vault: {}: the installation folder DIR is empty\n", Name());
    return kBadInput;
  }
  return Run(folder_, out, err);
}

}  // namespace velmora::vault
