#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/FileIdentity.h"

namespace velmora {

class FileServices;

// What one duplication made on disk, in the order made: directory levels
// (ending with "\") and copies, each with the identity of the object made
// (device and inode), recorded before its name could be seen. A run that
// fails removes them again, so that the vault is left as it was; nothing
// that was there before, or that took the place of what the run made, is
// touched.
class CreatedFiles {
 public:
  explicit CreatedFiles(FileServices& files) : files_(files) {}

  // Records the object made at path.
  void Made(std::string path, const FileIdentity& identity) { made_.push_back({std::move(path), identity}); }
  // The paths made, in the order made, from the first-th on (from 0).
  std::vector<std::string> Paths(std::size_t first = 0) const;
  std::size_t Count() const { return made_.size(); }

  // Removes everything recorded, newest first, each only while the object at
  // its path is still the one made, reached without a symlink: each copy
  // that has no document row (registered says whether one has; a copy that
  // has one stays and is named), then each directory level that is empty by
  // then (one that holds something the run did not make stays quietly).
  // Returns the reason of every copy that was left; the record is empty
  // afterwards.
  std::vector<std::string> Undo(const std::function<bool(const std::string& path)>& registered);

 private:
  struct Entry {
    std::string path;
    FileIdentity identity;
  };

  FileServices& files_;
  std::vector<Entry> made_;
};

}  // namespace velmora
