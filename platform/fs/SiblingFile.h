#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/FileIdentity.h"
#include "fs/HostDescriptor.h"

namespace velmora::fs {

// A new file written beside a target under a name of its own (so two writers
// of one target never share it) and put in the target's place only when it is
// whole. Until a commit succeeds, and after any failure, the target is as it
// was, and the sibling is removed when the object goes. Every failure throws
// std::system_error with the system's reason; the caller names the file.
class SiblingFile {
 public:
  // Whether a commit makes the file and its new name durable itself, or
  // leaves that to the caller, who makes many files durable at once later
  // (the copies of a run that recovery removes until then).
  enum class Durability { Synced, Deferred };

  explicit SiblingFile(const std::filesystem::path& target, Durability durability = Durability::Synced);
  // The target name in an open directory (a path-only descriptor will do),
  // which is used and never looked up again by path.
  SiblingFile(int directory, std::string name, Durability durability);
  ~SiblingFile();
  SiblingFile(const SiblingFile&) = delete;
  SiblingFile& operator=(const SiblingFile&) = delete;

  // The sibling itself, open until the commit, for what must be set on the
  // file before it takes the target's place (extended attributes).
  int Descriptor() const { return fd_; }

  void Write(std::string_view bytes);
  // Appends everything from the open file source onwards with the kernel's
  // copy; the bytes never pass through this process.
  void CopyFrom(int source);
  // The permission bits the file gets when it is committed (owner read and
  // write, group and others read unless set).
  void SetPermissions(std::filesystem::perms permissions);

  // Renames the file over the target.
  void Commit();
  // Gives the file the target's name only while no file has it; otherwise
  // throws std::errc::file_exists and the file that has the name is untouched.
  // made is told the file's identity, with its final size and modification
  // time, before the target's name is given.
  FileIdentity CommitNew(const CreationWitness& made = {});

  // Whether name is that of a sibling of target, the file of a write that
  // never reached its commit.
  static bool IsSiblingName(const std::filesystem::path& target, std::string_view name);

 private:
  // Sets the permissions, makes the content durable (unless deferred) and
  // closes the file; the identity of what was written.
  FileIdentity Finish();
  // The rename itself must survive a crash too (unless deferred).
  void SyncDirectory() const;

  HostDescriptor directory_;
  std::string target_;
  Durability durability_;
  std::string sibling_;
  std::filesystem::perms permissions_ = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_read | std::filesystem::perms::others_read;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace velmora::fs
