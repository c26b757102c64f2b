#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::host {

// One KEY=VALUE entry of the files the host shares with the wizard.
struct AnswerLine {
  std::string key;
  std::string value;
};

// Replaces file with the lines, each "KEY=VALUE" and CR LF, single-byte text
// as given, before the call that asked returns. A write that fails leaves the
// file empty and throws FileError naming the file.
void WriteAnswerFile(const std::filesystem::path& file, const std::vector<AnswerLine>& lines);

}  // namespace velmora::host
