#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/DirectoryListings.h"

namespace velmora::fs {

// One mapped root: a drive ("C:") or a UNC share ("\\server\share") and the
// host directory that stands for it.
struct DriveMapping {
  std::string root;
  std::filesystem::path hostDirectory;
};

// Where a Windows path lies: the mapping of its root and the names below the
// root ("." and ".." resolved), which the host resolves one by one beneath
// the root's host directory.
struct DrivePlace {
  const DriveMapping* mapping = nullptr;
  std::vector<std::string> names;
};

// Maps Windows path text to host paths. Drive letters and share names match
// without regard to case; "\" and "/" both separate, as on Windows; "." and
// ".." are resolved as text and ".." never climbs above a root. Only a
// Windows path on a mapped root names a host file: a path that starts neither
// with a drive ("C:") nor with a share ("\\server\share") names none, so that
// no host path can come in as a document's path. Names below a root match
// existing files and directories without regard to case, as on a Windows
// share: a level not there as written is looked for in its directory's
// listing, which the copies of one map share and keep (DirectoryListings).
class DriveMap {
 public:
  DriveMap() = default;
  // A root may be given with a trailing "\" ("C:\"); it is kept without.
  explicit DriveMap(std::vector<DriveMapping> mappings);

  // The host path, or no value when the path is no Windows path, lies on an
  // unmapped drive or share, or holds a NUL, CR or LF, which no host name may.
  // Its levels that exist in another case are named as the host has them.
  std::optional<std::filesystem::path> ToHost(std::string_view path) const;
  // The host path as written, its names as they stand; no host file is looked at.
  std::optional<std::filesystem::path> ToHostAsWritten(std::string_view path) const;
  // The same as the host path's text, for a caller that only hands it to
  // the host: no path object is made of it.
  std::optional<std::string> HostTextAsWritten(std::string_view path) const;
  // ToHost for a caller that found the path as written missing: costs no
  // look at the host when the listing of its directory is known.
  std::optional<std::filesystem::path> ToHostInAnyCase(std::string_view path) const;
  // The root and names of the path as written, or no value when ToHost gives none.
  std::optional<DrivePlace> Locate(std::string_view path) const;
  // The listings of the directories this map (and its copies) looked into.
  DirectoryListings& Listings() const { return *listings_; }
  // The Windows path of a host path at or below a mapped root ("C:\A\B", the
  // root itself as "C:\"), through the first mapping that holds it; no value
  // when none does.
  std::optional<std::string> ToWindows(const std::filesystem::path& hostPath) const;
  // "\\server" or "\\server\": the server of a mapped share. It names a
  // directory that exists but has no host directory of its own.
  bool IsMappedServer(std::string_view path) const;
  // Starts with a drive ("C:") or with "\\".
  static bool IsWindowsPath(std::string_view path);
  // Holds a NUL, CR or LF, which no host file name may.
  static bool HoldsNoHostName(std::string_view path);
  // Why a path for which ToHost gives no value names no host file, to follow
  // the path or "it" in a message: "is not a path on a drive or share", ...
  static std::string_view WhyNoHostFile(std::string_view path);

  const std::vector<DriveMapping>& Mappings() const { return mappings_; }

 private:
  const DriveMapping* FindRoot(std::string_view root) const;
  std::optional<std::filesystem::path> HostOf(std::string_view path, bool lookAsWritten) const;

  std::vector<DriveMapping> mappings_;
  std::shared_ptr<DirectoryListings> listings_ = std::make_shared<DirectoryListings>();
};

}  // namespace velmora::fs
