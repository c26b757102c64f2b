#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fs/CodePage.h"
#include "host/KeptFile.h"

namespace velmora::host {

// One KEY=VALUE entry of the files the host shares with the wizard.
struct AnswerLine {
  std::string key;
  std::string value;
};

// One answer file of the session, kept open from its first answer on: the
// host answers thousands of commands a run, and an open and a close for each
// cost more than the answer's write.
class AnswerFile {
 public:
  AnswerFile(std::filesystem::path file, fs::CodePage codePage);
  ~AnswerFile();
  AnswerFile(const AnswerFile&) = delete;
  AnswerFile& operator=(const AnswerFile&) = delete;

  const std::filesystem::path& Path() const { return file_; }

  // Replaces the file with the lines, each "KEY=VALUE" and CR LF, in the code
  // page, before the call that asked returns. A file that was removed or
  // replaced since the last answer is made again. A write that fails, and an
  // answer holding a character the code page cannot hold, leaves the file
  // empty and throws FileError naming the file (and the character).
  void Write(const std::vector<AnswerLine>& lines);

 private:
  std::filesystem::path file_;
  fs::CodePage codePage_;
  KeptFile open_;
};

}  // namespace velmora::host
