/*
 * Adds the command to program as a subcommand, which program owns.
 */
#include "Command.h"

namespace velmora::cli {

Command::Command(CLI::App& program, const std::string& name, const std::string& description)
    : command_(program.add_subcommand(name, description)) {}

}  // namespace velmora::cli
