/*
 * Finds the host place of a Windows path and hands it out as open descriptors, so that later steps
 * work on the directory that was checked and do not resolve its path again. ForChange opens the
 * parent directory beneath the mapped root, as written first and through the listings when that
 * fails, then settles the last name and opens what is there. WithoutSymlinks instead walks down
 * one level at a time and gives up at the first symlink. Both start from DriveMap::Locate and
 * share the drive map's listings for names in another case.
 */
#include "fs/DriveResolver.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

#include "files/FileServices.h"
#include "files/WindowsPath.h"

namespace velmora::fs {

namespace fsys = std::filesystem;

namespace {

// Joins the first count names. With none it gives ".", since opening an empty path fails, while
// "." opens the starting directory itself: the parent of "C:\a" is the root's own directory.
std::string Joined(const std::vector<std::string>& names, std::size_t count, char separator) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    text += names[i];
  }
  return text.empty() ? std::string(".") : text;
}

std::string RealPathOf(int fd) {
  std::error_code error;
  const fsys::path real = fsys::read_symlink(DescriptorPath(fd), error);
  if (error) throw std::system_error(error);
  return real.string();
}

// Compares where the kernel says both descriptors lie, with symlinks already followed. The closing
// slash keeps "/srv/c2" from passing as below "/srv/c"; a root of "/" has it already.
bool IsBeneath(int root, int fd) {
  const std::string top = RealPathOf(root);
  const std::string below = RealPathOf(fd);
  if (below == top) return true;
  const std::string prefix = top.back() == '/' ? top : top + '/';
  return below.compare(0, prefix.size(), prefix) == 0;
}

// Opens relative below root for a lookup (flags: O_PATH, with O_DIRECTORY or
// not) without leaving it: the kernel refuses a step out (EXDEV), and also an
// absolute symlink, which may still end below the root: that one is opened as
// the host would and kept only when the open file lies below the root (so is
// everything where the kernel has no openat2). Returns the descriptor or -1
// with errno set.
int OpenBeneath(int root, const std::string& relative, int flags) {
  // Zeroed because the kernel rejects the call when fields that do not apply, such as mode without
  // O_CREAT, are set.
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_BENEATH;
  const long fd = ::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
  // Other errors go back untouched: ForChange tells a missing level (ENOENT, ENOTDIR) from one
  // that leads out (EXDEV) by errno.
  if (fd >= 0 || (errno != EXDEV && errno != ENOSYS)) return static_cast<int>(fd);
  const int opened = ::openat(root, relative.c_str(), flags | O_CLOEXEC);
  if (opened < 0) return -1;
  try {
    if (IsBeneath(root, opened)) return opened;
  } catch (const std::system_error&) {
  }
  ::close(opened);
  // Set after close, which may change errno itself. Callers thus see the same EXDEV as from the
  // kernel's own refusal.
  return (errno = EXDEV, -1);
}

std::string RootKind(std::string_view root) { return root.size() > 2 && root[0] == '\\' ? "share" : "drive"; }

// The error comes in as a value, so building the message cannot change the errno being reported.
[[noreturn]] void Fail(const std::string& what, int error) {
  throw FileError(fmt::format("{}: {}", what, std::error_code(error, std::generic_category()).message()));
}

}  // namespace

// Falls back to the name when nothing is open behind it, as for a new file or a symlink leading
// nowhere. Both paths go through a descriptor and hold only while it stays open.
fsys::path PlaceBeneath::EntryPath() const { return entry ? DescriptorPath(entry->Get()) : NamePath(); }

fsys::path PlaceBeneath::NamePath() const { return DescriptorPath(directory.Get()) / name; }

PlaceBeneath DriveResolver::ForChange(std::string_view path, const std::string& what) const {
  const std::optional<DrivePlace> place = drives_.Locate(path);
  if (!place) throw FileError(fmt::format("{}: {} {}", what, path, DriveMap::WhyNoHostFile(path)));
  if (place->names.empty()) throw FileError(fmt::format("{}: {} is the root of the {}", what, path, RootKind(path)));
  const int root = ::open(place->mapping->hostDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) Fail(what, errno);
  HostDescriptor rootDescriptor(root);

  // The last name is left out: it may not exist yet, and what is there is examined separately
  // below.
  const std::size_t levels = place->names.size() - 1;
  std::vector<std::string> names = place->names;
  int directory = OpenBeneath(root, Joined(names, levels, '/'), O_PATH | O_DIRECTORY);
  // Only a missing level is worth a search in other cases; a level that leads out or may not be
  // entered would fail again.
  if (directory < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    try {
      names = listings_.Match(root, place->names);
    } catch (const std::system_error& failure) {
      Fail(what, failure.code().value());
    }
    directory = OpenBeneath(root, Joined(names, levels, '/'), O_PATH | O_DIRECTORY);
  }
  if (directory < 0 && errno == EXDEV) {
    // The first level that leads out is the one to name.
    std::size_t level = 1;
    // Opens ever longer beginnings of the path until one is refused: for "C:\OUT\X\f" with OUT
    // leading away, level stays 1 and the message names "C:\OUT". If no shorter one is refused,
    // level ends at levels and names the whole directory.
    while (level < levels) {
      const int opened = OpenBeneath(root, Joined(names, level, '/'), O_PATH);
      if (opened < 0 && errno == EXDEV) break;
      if (opened >= 0) ::close(opened);
      ++level;
    }
    throw FileError(fmt::format("{}: {}\\{} leads outside the {} {}", what, place->mapping->root,
                                Joined(place->names, level, '\\'), RootKind(place->mapping->root),
                                place->mapping->root));
  }
  if (directory < 0) Fail(what, errno);

  PlaceBeneath beneath{std::move(rootDescriptor), HostDescriptor(directory), names.back(), {}, false, std::nullopt};
  struct stat info {};
  // The symlink itself is looked at, so one that leads nowhere still counts as taken.
  bool there = ::fstatat(directory, beneath.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (!there) {
    try {
      const std::optional<std::string> found = listings_.Find(directory, beneath.name);
      // When the listing has no such name, the name stays as the caller wrote it, and a new entry
      // gets that spelling.
      if (found && *found != beneath.name) {
        beneath.name = *found;
        // Looked at again under the found name, because the symlink test below reads info.
        there = ::fstatat(directory, beneath.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
      }
    } catch (const std::system_error& failure) {
      Fail(what, failure.code().value());
    }
  }
  names.back() = beneath.name;
  beneath.relative = Joined(names, names.size(), '/');
  beneath.taken = there;
  if (!there) return beneath;
  // Only a symlink at the name needs resolving beneath the root again.
  if (!S_ISLNK(info.st_mode)) {
    // O_PATH with O_NOFOLLOW opens the entry itself, even if a symlink has taken its place since
    // the look above.
    const int entry = ::openat(directory, beneath.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0 && errno != ENOENT) Fail(what, errno);
    if (entry >= 0) beneath.entry.emplace(entry);
    return beneath;
  }
  // Resolved from the root, not from directory: a link in "A" to "../B/f" stays below the root but
  // would count as a step out if resolution began at "A".
  const int entry = OpenBeneath(beneath.root.Get(), beneath.relative, O_PATH);
  if (entry >= 0) {
    beneath.entry.emplace(entry);
  } else if (errno == EXDEV) {
    throw FileError(fmt::format("{}: {} leads outside the {} {}", what, path, RootKind(place->mapping->root),
                                place->mapping->root));
  } else if (errno != ENOENT) {
    // A symlink that leads nowhere is a name with nothing behind it.
    Fail(what, errno);
  }
  return beneath;
}

// The last name is handed back unopened and unchecked, so the caller has to deal with it being
// absent or a symlink. For a path of one name the loop does not run, and the directory is the
// root's own.
std::optional<std::pair<HostDescriptor, std::string>> DriveResolver::WithoutSymlinks(std::string_view path) const {
  const std::optional<DrivePlace> place = drives_.Locate(path);
  if (!place || place->names.empty()) return std::nullopt;
  const int root = ::open(place->mapping->hostDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw std::system_error(errno, std::generic_category());
  }
  HostDescriptor level(root);
  for (std::size_t i = 0; i + 1 < place->names.size(); ++i) {
    std::string name = place->names[i];
    // O_NOFOLLOW guards only the last part of a path, so each level needs its own openat; a joined
    // path would follow symlinks in its middle.
    int next = ::openat(level.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) {
      const std::optional<std::string> found = listings_.Find(level.Get(), name);
      // The listing giving back the same name means another try would open nothing different.
      if (!found || *found == name) return std::nullopt;
      next = ::openat(level.Get(), found->c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) {
      // These mean the level is missing, no directory or a symlink, which is an answer; other
      // errors leave the question open and are thrown.
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return std::nullopt;
      throw std::system_error(errno, std::generic_category());
    }
    // Taken over before the check below, so that the descriptor has an owner when that check
    // throws or returns.
    level = HostDescriptor(next);
    // A path-only descriptor of a symlink opens even with O_DIRECTORY on
    // some systems: only a directory is walked through.
    struct stat info {};
    if (::fstat(level.Get(), &info) != 0) throw std::system_error(errno, std::generic_category());
    if (!S_ISDIR(info.st_mode)) return std::nullopt;
  }
  return std::make_pair(std::move(level), place->names.back());
}

}  // namespace velmora::fs
