/*
 * Replaces a file as a whole by writing a temporary file in the same directory and renaming it
 * over the target. The constructor checks the target and creates the sibling, Write appends to it,
 * and Commit must come last, once, as it closes the descriptor. Without a completed Commit the
 * destructor removes the sibling.
 */
#include "cad/SiblingFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cad/DocumentFile.h"

namespace velmora::cad {
namespace {

namespace fsys = std::filesystem;

// Runs before the sibling is created, so a refused target leaves nothing to clean up. A target
// that does not exist yet gets rw-r--r--.
fsys::perms PermissionsFor(const fsys::path& target) {
  std::error_code error;
  const fsys::file_status status = fsys::status(target, error);
  if (error || !fsys::exists(status))
    return fsys::perms::owner_read | fsys::perms::owner_write | fsys::perms::group_read | fsys::perms::others_read;
  if (!fsys::is_regular_file(status))
    throw DocumentFileError(fmt::format("Cannot write {}: it is not a regular file", target.string()));
  // The write bits are the file's read-only attribute; they bind even where
  // the process could write anyway.
  if ((status.permissions() & fsys::perms::owner_write) == fsys::perms::none)
    throw DocumentFileError(fmt::format("Cannot write {}: the file is read-only", target.string()));
  return status.permissions() & fsys::perms::mask;
}

}  // namespace

SiblingFile::SiblingFile(const fsys::path& target) : target_(target), permissions_(PermissionsFor(target)) {
  // For a/part the template is a/.part.XXXXXX, whose X's mkstemp overwrites with a unique ending.
  // It has to be the same directory, because rename cannot cross file systems.
  std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) Fail("create a file beside", errno);
  path_ = name;
}

SiblingFile::~SiblingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
}

void SiblingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("write", errno);
    // write may take only part of the bytes; the view shrinks to what is left.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SiblingFile::Commit() {
  // mkstemp creates the file for its owner alone, so the target's permissions have to be set
  // explicitly.
  if (::fchmod(fd_, static_cast<mode_t>(permissions_)) != 0) Fail("set the permissions of", errno);
  // The content must reach the disk before the rename, or a crash could leave the target's name on
  // an incomplete file.
  if (::fsync(fd_) != 0) Fail("write", errno);
  const int closing = ::close(fd_);
  // Cleared before the result is checked, so that the destructor does not close the descriptor a
  // second time.
  fd_ = -1;
  if (closing != 0) Fail("write", errno);
  if (::rename(path_.c_str(), target_.c_str()) != 0) Fail("replace", errno);
  committed_ = true;
  // The rename itself must survive a crash too.
  const fsys::path directory = target_.parent_path().empty() ? fsys::path(".") : target_.parent_path();
  // Best effort: the target is already replaced, so a failure here is not reported.
  if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void SiblingFile::Fail(const char* action, int error) const {
  throw DocumentFileError(fmt::format("Cannot {} {}: {}", action, target_.string(), std::strerror(error)));
}

}  // namespace velmora::cad
