#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "fs/CodePage.h"
#include "host/KeptFile.h"

namespace velmora::host {

// One KEY=VALUE entry of the files the host shares with the wizard.
struct AnswerLine {
  std::string key;
  std::string value;
};

// The lines of one answer as UTF-8 text, "KEY=VALUE" and CR LF each. Kept
// from one command to the next, so that an answer reuses the room of the
// last one.
class AnswerText {
 public:
  void Clear() { text_.clear(); }
  void Add(std::string_view key, std::string_view value) { text_.append(key).append("=").append(value).append("\r\n"); }
  std::string_view Text() const { return text_; }

 private:
  std::string text_;
};

// One answer file of the session, kept open from its first answer on: the
// host answers thousands of commands a run, and an open and a close for each
// cost more than the answer's write.
class AnswerFile {
 public:
  // The most an answer is filled up by to keep the file's length (see
  // Write); a shorter answer than that leaves the file cut to its own length.
  static constexpr std::size_t kMostFill = 512;

  AnswerFile(std::filesystem::path file, fs::CodePage codePage);
  ~AnswerFile();
  AnswerFile(const AnswerFile&) = delete;
  AnswerFile& operator=(const AnswerFile&) = delete;

  const std::filesystem::path& Path() const { return file_; }

  // Replaces the file's text with the answer's lines (AnswerText), in the
  // code page, before the call that asked returns. A file that was removed
  // or replaced since the last answer is made again. An answer shorter than
  // the one before it is followed by one line of blanks that fills the file
  // to the length it had (at most kMostFill bytes, and at least the line's
  // CR LF): every reader skips a line without "=", and a file whose length
  // stays is only written over, where cutting it is a journalled change of
  // the file system for every other answer. An answer without lines empties
  // the file. A write that fails, and an answer holding a character the code
  // page cannot hold, leaves the file empty and throws FileError naming the
  // file (and the character).
  void Write(std::string_view text);

 private:
  std::filesystem::path file_;
  fs::CodePage codePage_;
  KeptFile open_;
  std::string bytes_;  // the answer written last, its room kept
};

}  // namespace velmora::host
