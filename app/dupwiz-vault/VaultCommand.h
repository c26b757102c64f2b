#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "Command.h"

namespace velmora::vault {

// A command of dupwiz-vault: it works on the installation folder DIR, its
// first argument.
class VaultCommand : public cli::Command {
 public:
  VaultCommand(CLI::App& program, const std::string& name, const std::string& description,
               const std::string& folderDescription);

  // Refuses an empty DIR, then runs the command on it.
  int Execute(std::ostream& out, std::ostream& err) final;

 protected:
  // The exit status; throws for a folder, manifest or database that cannot
  // be used, which the entry point reports as bad input.
  virtual int Run(const std::string& folder, std::ostream& out, std::ostream& err) = 0;

 private:
  std::string folder_;
};

}  // namespace velmora::vault
