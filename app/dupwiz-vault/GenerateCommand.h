#pragma once

#include "DatabaseOptions.h"
#include "VaultCommand.h"
#include "install/Generator.h"

namespace velmora::vault {

// "generate DIR --documents N | --levels AxBxC | --family F --occurrences N
// [options]": creates an installation with a synthetic product.
class GenerateCommand : public VaultCommand {
 public:
  explicit GenerateCommand(CLI::App& program);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;

 private:
  install::GeneratorOptions generated_;
  std::string levels_;
  std::string family_;
  std::int64_t occurrences_ = 0;
  CLI::Option* documents_ = nullptr;
  CLI::Option* drawingsPerAssembly_ = nullptr;
  DatabaseOptions database_;
};

}  // namespace velmora::vault
