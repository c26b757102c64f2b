#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace velmora::cli {

// One command of a program: its name and description on the command line,
// the options it adds to its own part of the command line (in its
// constructor, through Options()), and what it does once the command line is
// parsed. The program's entry point looks the chosen one up in its
// CommandList and executes it.
class Command {
 public:
  Command(CLI::App& program, const std::string& name, const std::string& description);
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  const std::string& Name() const { return command_->get_name(); }
  std::string Description() const { return command_->get_description(); }
  bool Chosen() const { return command_->parsed(); }

  // The exit status, with the command's output on out and what it tells the
  // user on err.
  virtual int Execute(std::ostream& out, std::ostream& err) = 0;

 protected:
  CLI::App& Options() { return *command_; }
  const CLI::App& Options() const { return *command_; }

 private:
  CLI::App* command_;
};

}  // namespace velmora::cli
