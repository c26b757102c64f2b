#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "Command.h"
#include "FormOptions.h"
#include "GlobalOptions.h"

namespace velmora::dupwiz {

// A command of dupwiz: it takes the dialog options every command takes and
// runs with the options given before its name (the installation, the
// selection), which the entry point fills in as it parses.
class WizardCommand : public cli::Command {
 public:
  WizardCommand(CLI::App& app, const GlobalOptions& options, const std::string& name, const std::string& description);

  int Execute(std::ostream& out, std::ostream& err) final { return Run(options_, out, err); }

  // The exit status; throws for a platform that cannot be used or a choice
  // the form refuses, which the entry point reports as bad usage.
  virtual int Run(const GlobalOptions& options, std::ostream& out, std::ostream& err) = 0;

 protected:
  FormChoices Choices() const { return formOptions_.Choices(); }

 private:
  const GlobalOptions& options_;
  FormOptions formOptions_;
};

}  // namespace velmora::dupwiz
