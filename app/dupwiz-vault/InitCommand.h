#pragma once

#include "DatabaseOptions.h"
#include "VaultCommand.h"

namespace velmora::vault {

// "init DIR --sample | --manifest FILE [database options]": creates an
// installation from the sample product or a fixture manifest.
class InitCommand : public VaultCommand {
 public:
  explicit InitCommand(CLI::App& program);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;

 private:
  bool sample_ = false;
  std::string manifestFile_;
  DatabaseOptions database_;
};

}  // namespace velmora::vault
