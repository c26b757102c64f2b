#pragma once

#include "VaultCommand.h"
#include "install/Generator.h"

namespace velmora::vault {

// "generate DIR --documents N | --levels AxBxC [options]": creates an
// installation with a synthetic product.
class GenerateCommand : public VaultCommand {
 public:
  explicit GenerateCommand(CLI::App& program);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;

 private:
  install::GeneratorOptions generated_;
  std::string levels_;
  CLI::Option* documents_ = nullptr;
};

}  // namespace velmora::vault
