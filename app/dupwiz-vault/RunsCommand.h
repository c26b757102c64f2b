#pragma once

#include "VaultCommand.h"

namespace velmora::vault {

// "runs DIR": lists the finished duplications, one line each, by number.
class RunsCommand : public VaultCommand {
 public:
  explicit RunsCommand(CLI::App& program);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;
};

}  // namespace velmora::vault
