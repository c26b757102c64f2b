#pragma once

#include <cstdint>

#include "VaultCommand.h"

namespace velmora::vault {

// "tree DIR UID": prints the structure of a document from the database.
class TreeCommand : public VaultCommand {
 public:
  explicit TreeCommand(CLI::App& program);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;

 private:
  std::int32_t uid_ = 0;
};

}  // namespace velmora::vault
