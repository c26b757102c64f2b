#pragma once

#include "VaultCommand.h"

namespace velmora::vault {

// "undo DIR N": undoes the finished duplication N, its copies, their rows
// and links. What stands in the way goes to out, a line each; exit 1 when the
// run was not undone whole.
class UndoCommand : public VaultCommand {
 public:
  explicit UndoCommand(CLI::App& program);

 protected:
  int Run(const std::string& folder, std::ostream& out, std::ostream& err) override;

 private:
  int number_ = 0;
};

}  // namespace velmora::vault
