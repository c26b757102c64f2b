#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "fs/CodePage.h"
#include "host/AnswerFile.h"

namespace velmora::host {

// A save that the host refuses to register. The text says why.
class RegistrationRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the wizard wrote to vlmscrpt.out for the document being saved: the
// project and the field lines in file order (keys are physical field names).
struct ScriptFile {
  static constexpr std::string_view kProjectKey = "@CURRENT_PROJECT";

  std::string project;
  std::vector<AnswerLine> fields;
};

// Reads the script file, written in codePage. Empty lines are skipped; a byte
// the code page cannot read, a line without "=", a key that is empty or a
// second "@CURRENT_PROJECT", or a file without one throws RegistrationRefused
// naming the file and the line.
ScriptFile ReadScriptFile(const std::filesystem::path& file, const fs::CodePage& codePage);

}  // namespace velmora::host
