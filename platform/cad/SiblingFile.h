#pragma once

#include <filesystem>
#include <string_view>

namespace velmora::cad {

// A new file written beside a target and renamed over it on Commit, so a
// failure at any point leaves the target as it was and no sibling behind. The
// new file keeps the target's permissions; a read-only target is refused, as
// the rename would otherwise replace it. Failures throw DocumentFileError.
class SiblingFile {
 public:
  explicit SiblingFile(const std::filesystem::path& target);
  ~SiblingFile();
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Fail(const char* action, int error) const;

  std::filesystem::path target_;
  std::filesystem::path path_;
  std::filesystem::perms permissions_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace velmora::cad
