#include "fs/DirectoryListings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "text/UpperCaseKey.h"

namespace velmora::fs {

namespace {

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

bool IsThere(int directory, const std::string& name) {
  struct stat info {};
  return ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

DirectoryListings::Key DirectoryListings::KeyOf(int directory) {
  struct stat info {};
  if (::fstat(directory, &info) != 0) ThrowErrno();
  return {info.st_dev, info.st_ino};
}

DirectoryListings::Listing& DirectoryListings::ListingOf(int directory, const Key& key) {
  const auto kept = listings_.find(key);
  if (kept != listings_.end()) return kept->second;

  // The descriptor may be a path-only one, which cannot be read.
  const int readable = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) ThrowErrno();
  DIR* stream = ::fdopendir(readable);
  if (!stream) {
    const int error = errno;
    ::close(readable);
    throw std::system_error(error, std::generic_category());
  }
  Listing listing;
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") listing[UpperCaseKey(name)].emplace(name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(stream);
  if (error != 0) throw std::system_error(error, std::generic_category());
  return listings_.emplace(key, std::move(listing)).first->second;
}

std::optional<std::string> DirectoryListings::Find(int directory, const std::string& name) {
  if (IsThere(directory, name)) return name;
  std::lock_guard<std::mutex> lock(mutex_);
  const Key key = KeyOf(directory);
  Listing& listing = ListingOf(directory, key);
  const auto folded = listing.find(UpperCaseKey(name));
  if (folded == listing.end()) return std::nullopt;
  for (const std::string& candidate : folded->second)
    if (IsThere(directory, candidate)) return candidate;
  return std::nullopt;
}

std::optional<std::optional<std::string>> DirectoryListings::FindIn(const std::string& directory,
                                                                    const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto path = paths_.find(directory);
  if (path == paths_.end()) return std::nullopt;
  const auto kept = listings_.find(path->second);
  if (kept == listings_.end()) return std::nullopt;
  const auto folded = kept->second.find(UpperCaseKey(name));
  if (folded == kept->second.end()) return std::optional<std::string>();
  for (const std::string& candidate : folded->second) {
    struct stat info {};
    if (::lstat((directory + '/' + candidate).c_str(), &info) == 0) return std::optional<std::string>(candidate);
  }
  return std::optional<std::string>();
}

void DirectoryListings::Remember(const std::string& path, int directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  paths_[path] = KeyOf(directory);
}

std::vector<std::string> DirectoryListings::Match(int root, const std::vector<std::string>& names) {
  std::vector<std::string> matched = names;
  int level = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
  if (level < 0) ThrowErrno();
  try {
    for (std::string& name : matched) {
      int next = ::openat(level, name.c_str(), O_PATH | O_CLOEXEC);
      if (next < 0 && errno == ENOENT) {
        const std::optional<std::string> found = Find(level, name);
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

void DirectoryListings::Added(int directory, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto kept = listings_.find(KeyOf(directory));
  if (kept != listings_.end()) kept->second[UpperCaseKey(name)].insert(name);
}

void DirectoryListings::Removed(int directory, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto kept = listings_.find(KeyOf(directory));
  if (kept == listings_.end()) return;
  const auto folded = kept->second.find(UpperCaseKey(name));
  if (folded == kept->second.end()) return;
  folded->second.erase(name);
  if (folded->second.empty()) kept->second.erase(folded);
}

void DirectoryListings::MadeEmpty(int directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  listings_[KeyOf(directory)];
}

void DirectoryListings::Forget(dev_t device, ino_t inode) {
  std::lock_guard<std::mutex> lock(mutex_);
  listings_.erase({device, inode});
  for (auto path = paths_.begin(); path != paths_.end();)
    path = path->second == Key{device, inode} ? paths_.erase(path) : std::next(path);
}

}  // namespace velmora::fs
