/*
 * Looks up the object at a Windows path and removes it if it is still the one the caller recorded.
 * Both jobs first resolve the path to an open parent directory and a last name, then act on that
 * name relative to the descriptor, so the path is not walked again. A successful removal also
 * updates the resolver's directory listings, and system errors come out as FileError.
 */
#include "fs/OwnedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

#include "files/FileServices.h"
#include "fs/DriveResolver.h"
#include "fs/FileIdentityOf.h"

namespace velmora::fs {

namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw FileError(fmt::format("{}: {}", what, std::error_code(error, std::generic_category()).message()));
}

// An empty result is not an error: IdentityAt answers it with no value, RemoveOwnedAt with
// NotThere.
std::optional<std::pair<HostDescriptor, std::string>> Walk(const DriveResolver& resolver, std::string_view path,
                                                           const std::string& what) {
  try {
    return resolver.WithoutSymlinks(path);
  } catch (const std::system_error& failure) {
    Fail(what, failure.code().value());
  }
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const DriveResolver& resolver, std::string_view windowsPath) {
  const std::string what = fmt::format("Cannot look at {}", windowsPath);
  const auto place = Walk(resolver, windowsPath, what);
  if (!place) return std::nullopt;
  struct stat info {};
  if (::fstatat(place->first.Get(), place->second.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return IdentityOf(info);
  if (errno == ENOENT) return std::nullopt;
  Fail(what, errno);
}

RemovalOutcome RemoveOwnedAt(const DriveResolver& resolver, std::string_view windowsPath,
                             const FileIdentity& identity) {
  const std::string what = fmt::format("Cannot remove {}", windowsPath);
  const auto place = Walk(resolver, windowsPath, what);
  if (!place) return RemovalOutcome::NotThere;
  const int directory = place->first.Get();
  const std::string& name = place->second;
  struct stat info {};
  if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return RemovalOutcome::NotThere;
    Fail(what, errno);
  }
  // The name may belong to another object by now, so the identity is compared before anything is
  // unlinked.
  if (!IdentityOf(info).SameObject(identity)) return RemovalOutcome::NotOurs;
  const bool isDirectory = S_ISDIR(info.st_mode);
  // unlinkat takes a directory only with AT_REMOVEDIR, and then only an empty one; one that still
  // has entries fails with ENOTEMPTY or EEXIST and is reported as NotOurs.
  if (::unlinkat(directory, name.c_str(), isDirectory ? AT_REMOVEDIR : 0) != 0) {
    if (errno == ENOENT) return RemovalOutcome::NotThere;
    if (errno == ENOTEMPTY || errno == EEXIST) return RemovalOutcome::NotOurs;
    Fail(what, errno);
  }
  resolver.Listings().Removed(directory, name);
  // A freed inode number can be given to a new directory, so a listing kept under this one must
  // go.
  if (isDirectory) resolver.Listings().Forget(info.st_dev, info.st_ino);
  return RemovalOutcome::Removed;
}

std::optional<FileIdentity> IdentityAt(const DriveMap& drives, std::string_view windowsPath) {
  return IdentityAt(DriveResolver(drives), windowsPath);
}

RemovalOutcome RemoveOwnedAt(const DriveMap& drives, std::string_view windowsPath, const FileIdentity& identity) {
  return RemoveOwnedAt(DriveResolver(drives), windowsPath, identity);
}

}  // namespace velmora::fs
