/*
 * Finds commands by a linear search in the order they were added and hands the arguments to the
 * parser.
 */
#include "CommandList.h"

#include <algorithm>

namespace velmora::cli {

// Meaningful only after Parse, which sets what Chosen() reads.
Command* CommandList::Chosen() const {
  for (const auto& command : commands_)
    if (command->Chosen()) return command.get();
  return nullptr;
}

Command* CommandList::Named(std::string_view name) const {
  for (const auto& command : commands_)
    if (command->Name() == name) return command.get();
  return nullptr;
}

std::vector<std::string> CommandList::Names() const {
  std::vector<std::string> names;
  for (const auto& command : commands_) names.push_back(command->Name());
  return names;
}

void Parse(CLI::App& program, const std::vector<std::string>& args) {
  // The parser takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // Throws CLI::ParseError for bad usage and also for --help.
  program.parse(reversed);
}

}  // namespace velmora::cli
