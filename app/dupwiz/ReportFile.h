#pragma once

#include <memory>
#include <string>

namespace velmora::fs {
class SiblingFile;
}

namespace velmora::dupwiz {

// The file a command's report goes to, made ready before the run starts so
// that a report that cannot be written stops the command before it changes
// anything, and written whole or not at all: an older report under the name
// stays until the new one takes its place.
class ReportFile {
 public:
  // Nothing is asked for when path is empty. Throws std::runtime_error
  // naming the file when it cannot be written there.
  explicit ReportFile(const std::string& path);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  bool Wanted() const { return file_ != nullptr; }
  // Puts html in the file's place. Throws std::runtime_error naming the file.
  void Write(const std::string& html);

 private:
  std::string path_;
  std::unique_ptr<fs::SiblingFile> file_;
};

}  // namespace velmora::dupwiz
