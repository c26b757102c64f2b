#pragma once

#include <string>
#include <vector>

namespace velmora {

class FileServices;

// What one duplication made on disk, in the order made: directory levels
// (ending with "\") and copies. A run that fails removes them again, so that
// the vault is left as it was; nothing that was there before is touched.
class CreatedFiles {
 public:
  explicit CreatedFiles(FileServices& files) : files_(files) {}

  // The list the copying appends to.
  std::vector<std::string>& Paths() { return paths_; }
  const std::vector<std::string>& Paths() const { return paths_; }

  // Removes everything recorded, newest first: each copy, then each directory
  // level that is empty by then (one that holds something the run did not
  // make stays). Returns the reason of every copy that could not be removed;
  // the record is empty afterwards.
  std::vector<std::string> Undo();

 private:
  FileServices& files_;
  std::vector<std::string> paths_;
};

}  // namespace velmora
