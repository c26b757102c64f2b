#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
  explicit AnswerFile(std::filesystem::path file);
  ~AnswerFile();
  AnswerFile(const AnswerFile&) = delete;
  AnswerFile& operator=(const AnswerFile&) = delete;

  const std::filesystem::path& Path() const { return file_; }

  // Replaces the file with the lines, each "KEY=VALUE" and CR LF, single-byte
  // text as given, before the call that asked returns. A file that was
  // removed or replaced since the last answer is made again. A write that
  // fails leaves the file empty and throws FileError naming the file.
  void Write(const std::vector<AnswerLine>& lines);

 private:
  std::filesystem::path file_;
  KeptFile open_;
};

}  // namespace velmora::host
