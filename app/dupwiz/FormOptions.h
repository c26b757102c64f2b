#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "FormChoices.h"

namespace velmora::dupwiz {

// The dialog's controls as options of a command: every command that works
// on the opened form takes them, the same way.
class FormOptions {
 public:
  // Adds the options to command, with their conflicts and their help.
  explicit FormOptions(CLI::App& command);
  FormOptions(const FormOptions&) = delete;
  FormOptions& operator=(const FormOptions&) = delete;

  // What the given options ask for, once the command line is parsed.
  FormChoices Choices() const;

 private:
  void AddCopyAndNaming(CLI::App& command);
  void AddLocationAndPatterns(CLI::App& command);
  void AddFilterAndFields(CLI::App& command);
  void AddRegistration(CLI::App& command);

  bool complete_ = false;
  bool selectedOnly_ = false;
  CLI::Option* suffix_ = nullptr;
  CLI::Option* prefix_ = nullptr;
  CLI::Option* replace_ = nullptr;
  std::string affix_;
  std::string replaceText_;
  std::string replaceWithText_;
  bool originalDir_ = false;
  CLI::Option* newDir_ = nullptr;
  std::string newDirectory_;
  bool keepStructure_ = false;
  bool noKeepStructure_ = false;
  std::vector<std::string> removeLike_;
  std::vector<std::string> keepLike_;
  bool noPatterns_ = false;
  std::string dbFilter_;
  bool noDbFilter_ = false;
  std::vector<std::string> carry_;
  std::vector<std::string> noCarry_;
  bool useCheckedOut_ = false;
  bool noUseCheckedOut_ = false;
  bool register_ = false;
  CLI::Option* project_ = nullptr;
  std::string projectName_;
  bool open_ = false;
  bool noOpen_ = false;
  bool saveParameters_ = false;
};

}  // namespace velmora::dupwiz
