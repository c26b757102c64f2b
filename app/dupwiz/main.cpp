// dupwiz: the Duplication Wizard on a local installation.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <iostream>
#include <memory>
#include <vector>

#include <CLI/CLI.hpp>

#include "Command.h"
#include "DuplicateCommand.h"
#include "ExitStatus.h"
#include "GlobalOptions.h"
#include "GuiCommand.h"
#include "OutputBuffer.h"
#include "SimulateCommand.h"
#include "StateCommand.h"
#include "TerminalText.h"
#include "UsageError.h"

namespace velmora::dupwiz {
namespace {

int Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"dupwiz: the Duplication Wizard of the Velmora PDM", "dupwiz"};
  app.require_subcommand(1);
  // The options of every command may also follow the command's name.
  app.fallthrough();
  app.set_version_flag("--version", "dupwiz " VELMORA_VERSION);
  GlobalOptions options;
  app.add_option("--installation", options.installation, "The installation folder")
      ->envname("VELMORA_INSTALLATION");
  app.add_option("--select", options.selection, "Unique IDs selected in the PDM browser, joined by \",\"");

  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<StateCommand>(app));
  commands.push_back(std::make_unique<GuiCommand>(app));
  commands.push_back(std::make_unique<SimulateCommand>(app));
  commands.push_back(std::make_unique<DuplicateCommand>(app));

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& success) {
    return app.exit(success, out, err);
  } catch (const CLI::ParseError& error) {
    err << TerminalText(UsageErrorText(app, error, std::vector<std::string>(argv + std::min(argc, 1), argv + argc)))
        << '\n';
    return kExitUsage;
  }
  if (options.installation.empty()) {
    err << "dupwiz: no installation: give --installation DIR or set VELMORA_INSTALLATION\n";
    return kExitUsage;
  }

  try {
    for (const auto& command : commands) {
      if (command->Chosen()) return command->Run(options, out, err);
    }
  } catch (const std::exception& error) {
    // The run's edge: whatever the platform could not do ends here, in words.
    err << TerminalText(std::string("dupwiz: ") + error.what()) << '\n';
    return kExitUsage;
  }
  return kExitUsage;
}

}  // namespace
}  // namespace velmora::dupwiz

// The command's result that could not be written (a full disk, /dev/full) is
// no result: the status says so, with the system's reason.
int main(int argc, char** argv) {
  velmora::dupwiz::OutputBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  const int status = velmora::dupwiz::Run(argc, argv, out, std::cerr);
  out.flush();
  if (buffer.Failure() == 0) return status;
  std::cerr << "dupwiz: write error: " << std::strerror(buffer.Failure()) << '\n';
  return status == velmora::dupwiz::kExitOpened ? velmora::dupwiz::kExitUsage : status;
}
