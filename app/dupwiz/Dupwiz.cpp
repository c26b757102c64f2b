/*
 * Parses the command line, settles which installation to use, and runs the one command chosen,
 * turning what goes wrong on the way into a message on err and an exit status. The installation is
 * settled between parsing and running, because the environment variable counts only when the
 * option was not given. Text taken from exceptions passes through TerminalText before it is
 * written.
 */
#include "Dupwiz.h"

#include <exception>

#include <CLI/CLI.hpp>

#include "CommandList.h"
#include "DuplicateCommand.h"
#include "ExitStatus.h"
#include "GlobalOptions.h"
#include "GuiCommand.h"
#include "SimulateCommand.h"
#include "StateCommand.h"
#include "TerminalText.h"
#include "UsageError.h"

namespace velmora::dupwiz {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const cli::RunEnvironment& environment) {
  CLI::App app{"dupwiz: the Duplication Wizard of the Velmora PDM", "dupwiz"};
  app.require_subcommand(1);
  // The options of every command may also follow the command's name.
  app.fallthrough();
  app.set_version_flag("--version", "dupwiz " VELMORA_VERSION);
  GlobalOptions options;
  options.errIsTerminal = environment.errIsTerminal;
  // The variable is read from the environment given, not by the parser.
  CLI::Option* installation =
      app.add_option("--installation", options.installation,
                     std::string("The installation folder; by default $") + kInstallationVariable);
  app.add_option("--select", options.selection, "Unique IDs selected in the PDM browser, joined by \",\"");

  cli::CommandList commands(app);
  commands.Add<StateCommand>(options);
  commands.Add<GuiCommand>(options);
  commands.Add<SimulateCommand>(options);
  commands.Add<DuplicateCommand>(options);

  try {
    cli::Parse(app, args);
  } catch (const CLI::Success& success) {
    // Help and version requests arrive here as exceptions. CLI11 derives Success from ParseError,
    // so this handler has to stand before the one for ParseError, or --help would end as bad
    // usage.
    return app.exit(success, out, err);
  } catch (const CLI::ParseError& error) {
    err << TerminalText(UsageErrorText(app, error, args)) << '\n';
    return kExitUsage;
  }
  // The count decides, not the text: an empty --installation is not replaced by the variable but
  // refused below.
  if (installation->count() == 0) options.installation = environment.Variable(kInstallationVariable);
  if (options.installation.empty()) {
    err << "dupwiz: no installation: give --installation DIR or set VELMORA_INSTALLATION\n";
    return kExitUsage;
  }

  try {
    if (cli::Command* command = commands.Chosen()) return command->Execute(out, err);
  } catch (const std::exception& error) {
    // The run's edge: whatever the platform could not do ends here, in words.
    err << TerminalText(std::string("dupwiz: ") + error.what()) << '\n';
    return kExitUsage;
  }
  // Reached only when Chosen() gives null; require_subcommand(1) already makes a command line
  // without a command fail in the parse.
  return kExitUsage;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return Run(args, out, err, cli::RunEnvironment::OfProcess({kInstallationVariable}));
}

}  // namespace velmora::dupwiz
