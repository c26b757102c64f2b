#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "files/FileIdentity.h"
#include "fs/HostDescriptor.h"
#include "fs/SiblingFile.h"

namespace velmora::fs {

// A file made for a name that must not be taken yet, which it gets only once
// it is whole and its identity has been told: written unnamed in the
// directory (O_TMPFILE) and linked to the name, which never replaces; where
// the file system makes no unnamed files (FUSE, some shares), written as a
// SiblingFile and committed exclusively. A file that never reaches its commit
// leaves nothing (a sibling is removed). Not synced: the caller makes many
// new files durable at once. Failures throw std::system_error; a name taken
// meanwhile is std::errc::file_exists.
class NewFile {
 public:
  // The name in an open directory (a path-only descriptor will do).
  NewFile(int directory, std::string name);
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // The file itself, open until the commit (extended attributes).
  int Descriptor() const;
  void CopyFrom(int source);
  void SetPermissions(std::filesystem::perms permissions);
  // Tells made the identity of the written file, then gives it the name.
  FileIdentity Commit(const CreationWitness& made);

 private:
  int directory_;
  std::string name_;
  std::optional<HostDescriptor> unnamed_;
  std::unique_ptr<SiblingFile> sibling_;
  std::filesystem::perms permissions_ = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_read | std::filesystem::perms::others_read;
};

}  // namespace velmora::fs
