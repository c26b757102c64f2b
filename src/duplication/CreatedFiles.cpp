#include "duplication/CreatedFiles.h"

#include "files/FileOperations.h"
#include "files/FileServices.h"

namespace velmora {

std::vector<std::string> CreatedFiles::Undo() {
  std::vector<std::string> problems;
  for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
    const bool level = !path->empty() && path->back() == '\\';
    try {
      if (level) {
        // Only an empty level goes (the file services refuse any other):
        // whatever lies in it now is not ours to remove.
        if (files_.DirectoryExists(*path)) files_.RemoveDirectory(*path);
      } else if (files_.FileExists(*path)) {
        ClearReadOnly(files_, *path);
        files_.DeleteFile(*path);
      }
    } catch (const FileError& error) {
      // A level that is not empty is left quietly; a copy that stays must be named.
      if (!level) problems.emplace_back(error.what());
    }
  }
  paths_.clear();
  return problems;
}

}  // namespace velmora
