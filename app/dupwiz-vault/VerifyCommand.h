#pragma once

#include "VaultCommand.h"

namespace velmora::vault {

// "verify DIR": checks that files and database agree; each problem a line,
// exit 1 when there is one.
class VerifyCommand : public VaultCommand {
 public:
  explicit VerifyCommand(CLI::App& program);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;
};

}  // namespace velmora::vault
