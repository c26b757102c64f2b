#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "FormOptions.h"
#include "GlobalOptions.h"

namespace velmora::dupwiz {

// One command of dupwiz: its name and description on the command line, the
// dialog options every command takes, and what it does once the command line
// is parsed. The entry point runs the one that was chosen.
class Command {
 public:
  Command(CLI::App& app, const std::string& name, const std::string& description);
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  bool Chosen() const { return command_->parsed(); }
  // The exit status; throws for a platform that cannot be used or a choice
  // the form refuses, which the entry point reports as bad usage.
  virtual int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) = 0;

 protected:
  CLI::App& Options() { return *command_; }
  FormChoices Choices() const { return formOptions_.Choices(); }

 private:
  CLI::App* command_;
  FormOptions formOptions_;
};

}  // namespace velmora::dupwiz
