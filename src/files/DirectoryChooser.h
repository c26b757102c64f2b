#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The directory chooser of the dialog toolkit.
class DirectoryChooser {
 public:
  virtual ~DirectoryChooser() = default;
  // The directory the user chose as a Windows path, or "" when cancelled.
  virtual std::string ChooseDirectory(std::string_view startDirectory, std::string_view title) = 0;
};

}  // namespace velmora
