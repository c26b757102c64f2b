/*
 * Explains a command line the parser refused by reading the arguments again from left to right.
 * UsageErrorText looks each option up in the global options and then in the command found so far,
 * and returns at the first one it cannot place, with a suggestion when NearestName finds one. If
 * the scan can place every name, the parser's own error decides the text.
 */
#include "UsageError.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace velmora::dupwiz {
namespace {

// Levenshtein distance kept in a single row: before pass i, row[j] is the distance from the first
// i - 1 characters of a to the first j of b. diagonal saves the value that the previous step
// overwrote. "--sufix" to "--suffix" is 1, a single insertion.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The option's name as written, without an "=VALUE".
std::string_view OptionName(std::string_view arg) { return arg.substr(0, arg.find('=')); }

// A lone "-" counts as a value. "--" passes this test, so the caller must check for it first.
bool IsOptionText(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

// The long names of app's options, "--" included.
std::vector<std::string> LongNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  return names;
}

// The option of app that arg names, or nullptr.
const CLI::Option* FindOption(const CLI::App& app, std::string_view arg) {
  return app.get_option_no_throw(std::string(OptionName(arg)));
}

// Whether the option arg names takes its value from the next argument.
bool TakesNextValue(const CLI::Option& option, std::string_view arg) {
  // A flag expects no items, and "--name=value" brings its own, so neither makes the scan skip an
  // argument.
  return option.get_items_expected_min() > 0 && arg.find('=') == std::string_view::npos;
}

std::string Suggestion(std::string_view text, const std::vector<std::string>& candidates) {
  const std::string nearest = NearestName(text, candidates);
  return nearest.empty() ? std::string() : fmt::format("; did you mean {}?", nearest);
}

}  // namespace

// The limit is the larger of 2 and a third of the text's length: 7 characters allow 2 edits, 12
// allow 4. Of equally near candidates the first wins, as the comparison is strict.
std::string NearestName(std::string_view text, const std::vector<std::string>& candidates) {
  std::string nearest;
  std::size_t best = 0;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(text, candidate);
    if (nearest.empty() || distance < best) {
      nearest = candidate;
      best = distance;
    }
  }
  // A name with a third of its letters wrong was hardly meant.
  return !nearest.empty() && best <= std::max<std::size_t>(2, text.size() / 3) ? nearest : std::string();
}

// args must be in command-line order and without the program's name, which would be taken for an
// unknown command.
std::string UsageErrorText(CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args) {
  // With a filter CLI11 goes through all subcommands; without one it returns just those parsed.
  std::vector<CLI::App*> commands = app.get_subcommands([](CLI::App*) { return true; });
  std::vector<std::string> commandNames;
  for (const CLI::App* command : commands) commandNames.push_back(command->get_name());
  const auto commandNamed = [&](std::string_view name) -> CLI::App* {
    for (CLI::App* command : commands)
      if (command->get_name() == name) return command;
    return nullptr;
  };
  // The command's name, when it is given, for the messages before it.
  std::string given = "COMMAND";
  for (const std::string& arg : args)
    if (commandNamed(arg)) {
      given = arg;
      break;
    }

  const CLI::App* command = nullptr;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    if (!IsOptionText(arg)) {
      if (command) continue;  // a value the parser has placed or refused
      command = commandNamed(arg);
      if (!command)
        return fmt::format("dupwiz: unknown command \"{}\" (the commands are {}){}", arg, fmt::join(commandNames, ", "),
                           Suggestion(arg, commandNames));
      continue;
    }
    const std::string name(OptionName(arg));
    const CLI::Option* option = FindOption(app, arg);
    if (!option && command) option = FindOption(*command, arg);
    if (option) {
      // Steps over the value, which could otherwise be taken for a command or an option.
      if (TakesNextValue(*option, arg)) ++i;
      continue;
    }
    if (!command) {
      for (const CLI::App* other : commands)
        if (FindOption(*other, arg))
          return fmt::format(
              "dupwiz: {} is an option of the command and stands before it: give it after the "
              "command's name (dupwiz {} {} ...)",
              name, given, name);
      // With no command known yet, the suggestion may come from the global options or from any
      // command's.
      std::vector<std::string> names = LongNames(app);
      for (const CLI::App* other : commands)
        for (std::string& own : LongNames(*other)) names.push_back(std::move(own));
      return fmt::format("dupwiz: unknown option {}{}", name, Suggestion(name, names));
    }
    // An option that other commands know is hardly a misspelling, so its owners are named instead
    // of a similar name.
    std::vector<std::string> owners;
    for (const CLI::App* other : commands)
      if (other != command && FindOption(*other, arg)) owners.push_back(other->get_name());
    if (!owners.empty())
      return fmt::format("dupwiz: {} is not an option of the command {}; it is one of {}", name, command->get_name(),
                         fmt::join(owners, ", "));
    std::vector<std::string> names = LongNames(*command);
    for (std::string& global : LongNames(app)) names.push_back(std::move(global));
    return fmt::format("dupwiz: unknown option {} of the command {}{}", name, command->get_name(),
                       Suggestion(name, names));
  }
  // No command is known here when args is empty, holds just known options and their values, or
  // reaches "--" first.
  if (!command && error.get_name() == "RequiredError")
    return fmt::format("dupwiz: give a command: {}", fmt::join(commandNames, ", "));
  return fmt::format("dupwiz: {}", error.what());
}

}  // namespace velmora::dupwiz
