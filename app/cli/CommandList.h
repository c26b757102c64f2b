#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "Command.h"

namespace velmora::cli {

// The commands of one program, in the order its help lists them: a new
// command is one class and one Add.
class CommandList {
 public:
  explicit CommandList(CLI::App& program) : program_(program) {}

  // Makes the command C(program, args...) and adds it to the list.
  template <class C, class... Args>
  C& Add(Args&&... args) {
    auto command = std::make_unique<C>(program_, std::forward<Args>(args)...);
    C& added = *command;
    commands_.push_back(std::move(command));
    return added;
  }

  // The command the parsed command line chose, or nullptr.
  Command* Chosen() const;
  // The command of that name, or nullptr.
  Command* Named(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  CLI::App& program_;
  std::vector<std::unique_ptr<Command>> commands_;
};

// Parses args (the arguments after the program's name) into program.
void Parse(CLI::App& program, const std::vector<std::string>& args);

}  // namespace velmora::cli
