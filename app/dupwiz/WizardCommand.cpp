/*
 * Passes the command's option set to the dialog options and keeps the global options by reference,
 * so these must outlive the command.
 */
#include "WizardCommand.h"

namespace velmora::dupwiz {

WizardCommand::WizardCommand(CLI::App& app, const GlobalOptions& options, const std::string& name,
                             const std::string& description)
    : cli::Command(app, name, description), options_(options), formOptions_(Options()) {}

}  // namespace velmora::dupwiz
