/*
 * Builds the parser and its commands afresh for each run, parses the arguments and executes the
 * chosen command. Commands register with the parser as they are added, so they must be added
 * before parsing. Parse errors and standard exceptions end as kBadInput.
 */
#include "DupwizVault.h"

#include <exception>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include "CommandList.h"
#include "GenerateCommand.h"
#include "InitCommand.h"
#include "RecoverCommand.h"
#include "RunsCommand.h"
#include "TreeCommand.h"
#include "UndoCommand.h"
#include "VaultStatus.h"
#include "VerifyCommand.h"

namespace velmora::vault {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const cli::RunEnvironment& environment) {
  CLI::App app{"Creates and checks local installations of the Velmora PDM", "dupwiz-vault"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "dupwiz-vault " VELMORA_VERSION);

  cli::CommandList commands(app);
  commands.Add<InitCommand>();
  commands.Add<GenerateCommand>();
  commands.Add<TreeCommand>();
  commands.Add<VerifyCommand>();
  commands.Add<RecoverCommand>(environment);
  commands.Add<RunsCommand>();
  commands.Add<UndoCommand>();

  // Tested before parsing, so an unknown name is answered with the list of commands. A first
  // argument with a leading dash, such as --help, is left to the parser.
  if (!args.empty() && !args.front().starts_with('-') && commands.Named(args.front()) == nullptr) {
    err << fmt::format("dupwiz-vault: unknown command \"{}\" ({})\n", args.front(), fmt::join(commands.Names(), ", "));
    return kBadInput;
  }
  try {
    cli::Parse(app, args);
  } catch (const CLI::ParseError& failure) {
    // Help and version requests also arrive here as exceptions; exit prints them and gives 0, and
    // other codes become kBadInput.
    return app.exit(failure, out, err) == 0 ? 0 : kBadInput;
  }
  try {
    if (cli::Command* command = commands.Chosen()) return command->Execute(out, err);
  } catch (const std::exception& failure) {
    err << "dupwiz-vault: " << failure.what() << "\n";
  }
  return kBadInput;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return Run(args, out, err, cli::RunEnvironment::OfProcess({}));
}

}  // namespace velmora::vault
