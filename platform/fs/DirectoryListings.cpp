/*
 * Finds directory entries whose names differ from the wanted one only in ASCII letter case,
 * keeping the names of each directory in memory so that it need not be read for every lookup.
 * Listings are keyed by device and inode; ListingOf fills them, Find and FindIn search them, and
 * Remember ties a path's text to a key. A second map keeps the directory times that let
 * KnownAbsent answer from memory. Added, Removed, MadeEmpty and Forget bring the maps up to date
 * with changes a caller reports. One mutex guards all three maps.
 */
#include "fs/DirectoryListings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "fs/FileSystemKind.h"

namespace velmora::fs {

namespace {

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

// A symbolic link counts as there even when its target is missing, since it is not followed.
bool IsThere(int directory, const std::string& name) {
  struct stat info {};
  return ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// a against b with their ASCII letters in upper case, as UpperCaseKey folds.
int CompareFolded(std::string_view a, std::string_view b) {
  // Compared as unsigned, so bytes from 0x80 up sort behind ASCII even where char is signed.
  const auto fold = [](char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = fold(a[i]);
    const unsigned char y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // With an equal common part the shorter name comes first: "ab" before "ABC".
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// How long a directory's times must lie in the past for its listing to
// answer for it: a change within the same tick of the file system's clock
// (a second on some) leaves them as they were.
constexpr std::int64_t kSettled = 2'000'000'000;

}  // namespace

// The tie is broken by the exact bytes, so "A.prt" and "a.prt" are two entries of a listing and
// lie side by side.
bool DirectoryListings::FoldedOrder::operator()(const std::string& a, const std::string& b) const {
  const int folded = CompareFolded(a, b);
  return folded != 0 ? folded < 0 : a < b;
}
// Without the tie-break, so equal_range with a Folded name spans every spelling of it.
bool DirectoryListings::FoldedOrder::operator()(const std::string& a, Folded b) const {
  return CompareFolded(a, b.name) < 0;
}
bool DirectoryListings::FoldedOrder::operator()(Folded a, const std::string& b) const {
  return CompareFolded(a.name, b) < 0;
}

// Two paths that lead to the same directory give the same key and share one listing.
DirectoryListings::Key DirectoryListings::KeyOf(int directory) {
  struct stat info {};
  if (::fstat(directory, &info) != 0) ThrowErrno();
  return {info.st_dev, info.st_ino};
}

// The caller must hold mutex_. A listing already kept is returned as it is, without a look at the
// disk.
DirectoryListings::Listing& DirectoryListings::ListingOf(int directory, const Key& key) {
  const auto kept = listings_.find(key);
  if (kept != listings_.end()) return kept->second;

  // The times before the names: a change while they are read moves them.
  struct stat before {};
  struct statfs system {};
  timespec now{};
  // A failed call here only means that no stamp is kept. With a last change at 10.0 s, a reading
  // at 11.5 s is too early (10.0 is not below 9.5), while one at 12.5 s settles (10.0 is below
  // 10.5).
  const bool settled = ::fstat(directory, &before) == 0 && ::fstatfs(directory, &system) == 0 &&
                       !NetworkFileSystemOfType(static_cast<long>(system.f_type)) &&
                       ::clock_gettime(CLOCK_REALTIME, &now) == 0 &&
                       std::max(Nanoseconds(before.st_ctim), Nanoseconds(before.st_mtim)) < Nanoseconds(now) - kSettled;
  // The descriptor may be a path-only one, which cannot be read.
  const int readable = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) ThrowErrno();
  // On success the stream owns the descriptor and closedir closes it; on failure it must be closed
  // here.
  DIR* stream = ::fdopendir(readable);
  if (!stream) {
    const int error = errno;
    ::close(readable);
    throw std::system_error(error, std::generic_category());
  }
  Listing listing;
  // readdir returns null both at the end and on an error. Only errno tells them apart, so it is
  // cleared before each call.
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") listing.emplace(name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(stream);
  if (error != 0) throw std::system_error(error, std::generic_category());
  // Reached only after a complete reading, so no stamp vouches for a partial list.
  if (settled && Key{before.st_dev, before.st_ino} == key)
    settled_[key] = {Nanoseconds(before.st_ctim), Nanoseconds(before.st_mtim)};
  return listings_.emplace(key, std::move(listing)).first->second;
}

std::optional<std::string> DirectoryListings::Find(int directory, const std::string& name) {
  // The exact spelling wins and needs neither the lock nor a listing.
  if (IsThere(directory, name)) return name;
  std::lock_guard<std::mutex> lock(mutex_);
  const Key key = KeyOf(directory);
  Listing& listing = ListingOf(directory, key);
  const auto [from, to] = listing.equal_range(Folded{name});
  // A listing may still hold names that have gone since, so each candidate is checked on disk.
  for (auto candidate = from; candidate != to; ++candidate)
    if (IsThere(directory, *candidate)) return *candidate;
  return std::nullopt;
}

// The outer optional is empty when the directory's path or listing is not known, so nothing can be
// said. The inner one is empty when the listing is known but no matching entry is there. The
// directory is never read here.
std::optional<std::optional<std::string>> DirectoryListings::FindIn(const std::string& directory,
                                                                    const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto path = paths_.find(directory);
  if (path == paths_.end()) return std::nullopt;
  const auto kept = listings_.find(path->second);
  if (kept == listings_.end()) return std::nullopt;
  const auto [from, to] = kept->second.equal_range(Folded{name});
  for (auto candidate = from; candidate != to; ++candidate) {
    struct stat info {};
    if (::lstat((directory + '/' + *candidate).c_str(), &info) == 0) return std::optional<std::string>(*candidate);
  }
  return std::optional<std::string>();
}

// True only when the absence is shown; false means not known, not that the name exists.
bool DirectoryListings::KnownAbsent(const std::string& directory, const std::string& name) {
  Key key;
  Stamp stamp;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto path = paths_.find(directory);
    if (path == paths_.end()) return false;
    key = path->second;
    const auto settled = settled_.find(key);
    const auto kept = listings_.find(key);
    if (settled == settled_.end() || kept == listings_.end()) return false;
    const auto [from, to] = kept->second.equal_range(Folded{name});
    if (from != to) return false;
    // Copied out so that the stat below runs without the lock.
    stamp = settled->second;
  }
  // The times and names change together: a directory whose times are its
  // stamp's holds the names it was listed with.
  struct stat info {};
  return ::stat(directory.c_str(), &info) == 0 && Key{info.st_dev, info.st_ino} == key &&
         Nanoseconds(info.st_ctim) == stamp.changed && Nanoseconds(info.st_mtim) == stamp.modified;
}

void DirectoryListings::Remember(const std::string& path, int directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A path remembered before is pointed at its new directory.
  paths_[path] = KeyOf(directory);
}

// Goes down one directory per name and corrects the spelling on the way. From the first name that
// cannot be opened the rest stays as given: with only "parts" on disk, {"Parts", "OLD", "x"}
// becomes {"parts", "OLD", "x"}.
std::vector<std::string> DirectoryListings::Match(int root, const std::vector<std::string>& names) {
  std::vector<std::string> matched = names;
  // A duplicate, because the loop closes each level it leaves and the caller's root must stay
  // open.
  int level = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
  if (level < 0) ThrowErrno();
  try {
    for (std::string& name : matched) {
      int next = ::openat(level, name.c_str(), O_PATH | O_CLOEXEC);
      if (next < 0 && errno == ENOENT) {
        const std::optional<std::string> found = Find(level, name);
        // The same name found although opening it gave ENOENT can be a symbolic link without a
        // target; another try would not help.
        if (!found || *found == name) break;
        next = ::openat(level, found->c_str(), O_PATH | O_CLOEXEC);
        if (next >= 0) name = *found;
      }
      if (next < 0) break;
      ::close(level);
      level = next;
    }
  } catch (...) {
    ::close(level);
    throw;
  }
  ::close(level);
  return matched;
}

// Adding a name moves the directory's times, so the stamp goes. A listing that does not exist is
// not started here, since one with a single name would pass for complete.
void DirectoryListings::Added(int directory, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Key key = KeyOf(directory);
  settled_.erase(key);
  const auto kept = listings_.find(key);
  if (kept != listings_.end()) kept->second.insert(name);
}

void DirectoryListings::Removed(int directory, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Key key = KeyOf(directory);
  settled_.erase(key);
  const auto kept = listings_.find(key);
  if (kept == listings_.end()) return;
  kept->second.erase(name);
}

void DirectoryListings::MadeEmpty(int directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Creates an empty listing when there is none, which spares ListingOf the reading. It sets no
  // stamp, so it does not by itself let KnownAbsent answer.
  listings_[KeyOf(directory)];
}

// A file system may give a deleted directory's inode to a new one, which would then inherit the
// old names. Several paths can share the key, so the loop goes through all of them.
void DirectoryListings::Forget(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> lock(mutex_);
  listings_.erase({device, inode});
  settled_.erase({device, inode});
  for (auto path = paths_.begin(); path != paths_.end();)
    path = path->second == Key{device, inode} ? paths_.erase(path) : std::next(path);
}

}  // namespace velmora::fs
