#pragma once

#include <string>
#include <string_view>

namespace velmora {

// A file or folder of the installation's own on the host: the installation
// folder, the session's temporary folder and what lies in them, as the
// platform names them. Document and target paths (from the database, the
// user, a document file or an answer file) are Windows path text and are
// never made into one: the file services take a host path only as this type,
// so text from outside can never be taken for a host file.
class HostPath {
 public:
  HostPath() = default;
  explicit HostPath(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

  // The path of relative below this folder. The tail is written with "\"
  // separators, as the wizard names its files ("LANG\ENGLISH\dbfields.msg");
  // on the host they become "/", and a leading separator never makes the
  // tail absolute.
  HostPath Join(std::string_view relative) const;

  bool operator==(const HostPath&) const = default;

 private:
  std::string text_;
};

}  // namespace velmora
