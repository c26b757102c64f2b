/*
 * Creates the subcommand, then attaches the dialog options; command_ must be initialised first.
 */
#include "Command.h"

namespace velmora::dupwiz {

Command::Command(CLI::App& app, const std::string& name, const std::string& description)
    : command_(app.add_subcommand(name, description)), formOptions_(*command_) {}

}  // namespace velmora::dupwiz
