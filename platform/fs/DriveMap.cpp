/*
 * Turns Windows path text into host paths and back over a list of mapped roots. Going to the host,
 * a path is split into root and resolved names, the root picks a mapping, and the names are
 * appended to its host directory. The as-written conversions stop there and touch no file; the
 * others go on through HostOf, which looks for the last name, and if need be for the levels above
 * it, in another letter case. A path that cannot be mapped gives no value, while a host directory
 * that cannot be opened or listed gives the path as written, so the caller meets the error on use.
 */
#include "fs/DriveMap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <system_error>

#include "files/WindowsPath.h"

namespace velmora::fs {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Roots compare without regard to case, and either separator stands for "\".
char RootChar(char c) { return IsSeparator(c) ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Roots must match over their full length, so "C:" never matches a longer root by its beginning;
// "//SRV/a" does match "\\srv\A".
bool SameRoot(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (RootChar(a[i]) != RootChar(b[i])) return false;
  return true;
}

bool IsUnc(std::string_view text) { return text.size() >= 2 && text[0] == '\\' && text[1] == '\\'; }

// The end of a share path's server name ("\\server").
std::size_t ServerEnd(std::string_view path) {
  // Starts behind the two leading separators: "\\srv\share" gives 5, and "\\" alone gives 2, an
  // empty server name.
  std::size_t end = 2;
  while (end < path.size() && !IsSeparator(path[end])) ++end;
  return end;
}

// name after host, a host path's text, as "/" appends it to a path.
void AppendName(std::string& host, std::string_view name) {
  if (!host.empty() && host.back() != '/') host += '/';
  host += name;
}

// The directory of a host path's text, as a path's parent_path gives it.
std::string ParentText(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  if (slash == std::string::npos) return {};
  // Repeated slashes before the last name are dropped too, so "/a//b" gives "/a". For "/b" nothing
  // is left, and the one slash is kept because the parent is the host's root.
  std::size_t end = slash;
  while (end > 0 && host[end - 1] == '/') --end;
  return host.substr(0, end == 0 ? 1 : end);
}

// Absolute and normalized as text, with symlinks left as they are. A trailing slash leaves an
// empty last name, which would spoil the comparison, so "/srv/c/" becomes "/srv/c"; "/" stays
// whole.
std::filesystem::path Comparable(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  if (absolute.empty()) absolute = path;
  absolute = absolute.lexically_normal();
  return absolute.has_filename() || absolute == absolute.root_path() ? absolute : absolute.parent_path();
}

}  // namespace

DriveMap::DriveMap(std::vector<DriveMapping> mappings) : mappings_(std::move(mappings)) {
  // Stops at two characters, so "C:\" becomes "C:" and a bare "\\" is not eaten up.
  for (DriveMapping& mapping : mappings_)
    while (mapping.root.size() > 2 && IsSeparator(mapping.root.back())) mapping.root.pop_back();
}

bool DriveMap::IsWindowsPath(std::string_view path) { return !PathRoot(path).empty() || IsUnc(path); }

// The host cuts a name at a NUL ("..\0x" would climb above the root), and a
// line break would split the line of an answer or script file that names the
// path.
bool DriveMap::HoldsNoHostName(std::string_view path) {
  // The length is given because the set begins with a NUL: taken as a plain C string it would be
  // empty and match nothing.
  return path.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

// The mappings are not consulted. The last answer is what remains once the first two are ruled
// out, so it holds only for a path that ToHost has already turned down.
std::string_view DriveMap::WhyNoHostFile(std::string_view path) {
  if (PathRoot(path).empty()) return "is not a path on a drive or share";
  if (HoldsNoHostName(path)) return "holds a character that no file name may hold";
  return "is on a drive that is not mapped";
}

// The first mapping wins when two have the same root. The pointer leads into mappings_, so neither
// it nor a DrivePlace holding it may outlive this map.
const DriveMapping* DriveMap::FindRoot(std::string_view root) const {
  for (const DriveMapping& mapping : mappings_)
    if (SameRoot(mapping.root, root)) return &mapping;
  return nullptr;
}

std::optional<std::filesystem::path> DriveMap::ToHost(std::string_view path) const { return HostOf(path, true); }

std::optional<std::filesystem::path> DriveMap::ToHostInAnyCase(std::string_view path) const {
  return HostOf(path, false);
}

std::optional<std::filesystem::path> DriveMap::ToHostAsWritten(std::string_view path) const {
  std::optional<std::string> host = HostTextAsWritten(path);
  if (!host) return std::nullopt;
  return std::filesystem::path(std::move(*host));
}

std::optional<std::string> DriveMap::HostTextAsWritten(std::string_view path) const {
  if (HoldsNoHostName(path)) return std::nullopt;
  const std::string_view root = PathRoot(path);
  if (root.empty()) return std::nullopt;
  const DriveMapping* mapping = FindRoot(root);
  if (!mapping) return std::nullopt;
  std::string host = mapping->hostDirectory.native();
  for (std::string_view name : ResolvedNames(path.substr(root.size()))) AppendName(host, name);
  return host;
}

// Tries the cheapest look first: the path as written, then a kept listing of its parent, then a
// fresh listing of the parent, and last a walk from the mapped directory. For "C:\parts\a.prt"
// stored as "Parts/A.prt", the parent "parts" cannot be opened, so the walk finds both levels.
std::optional<std::filesystem::path> DriveMap::HostOf(std::string_view path, bool lookAsWritten) const {
  const std::optional<DrivePlace> place = Locate(path);
  if (!place) return std::nullopt;
  std::string written = place->mapping->hostDirectory.native();
  for (const std::string& name : place->names) AppendName(written, name);
  const std::filesystem::path host(written);
  struct stat info {};
  // A root has no name to look for. lstat rather than stat, so that a symlink leading nowhere
  // still counts as there under its written name.
  if (place->names.empty() || (lookAsWritten && ::lstat(written.c_str(), &info) == 0)) return host;

  // Most misses are of a name in a directory that is there as written.
  const std::string parentText = ParentText(written);
  const std::string& name = place->names.back();
  try {
    // The outer optional tells whether the parent's listing is known, the inner one whether it
    // holds the name. Known but not found ends the search with the path as written, which is what
    // a caller creating the file needs.
    if (const auto known = listings_->FindIn(parentText, name))
      return *known ? std::filesystem::path(parentText) / **known : host;
    if (const int directory = ::open(parentText.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
      std::optional<std::string> found;
      try {
        found = listings_->Find(directory, name);
        // From here on FindIn can answer for this parent without opening it.
        listings_->Remember(parentText, directory);
      } catch (...) {
        ::close(directory);
        throw;
      }
      ::close(directory);
      return found ? std::filesystem::path(parentText) / *found : host;
    }
  } catch (const std::system_error&) {
    return host;
  }

  // Reached when the parent could not be opened as written: a level above the last name is missing
  // or has another case, so matching starts at the mapped directory.
  const int root = ::open(place->mapping->hostDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return host;
  std::filesystem::path matched = place->mapping->hostDirectory;
  try {
    for (const std::string& level : listings_->Match(root, place->names)) matched /= level;
  } catch (const std::system_error&) {
    // A directory that cannot be listed holds nothing this path can name.
    matched = host;
  }
  ::close(root);
  return matched;
}

std::optional<DrivePlace> DriveMap::Locate(std::string_view path) const {
  if (HoldsNoHostName(path)) return std::nullopt;
  const std::string_view root = PathRoot(path);
  if (root.empty()) return std::nullopt;
  const DriveMapping* mapping = FindRoot(root);
  if (!mapping) return std::nullopt;
  DrivePlace place{mapping, {}};
  for (std::string_view name : ResolvedNames(path.substr(root.size()))) place.names.emplace_back(name);
  return place;
}

std::optional<std::string> DriveMap::ToWindows(const std::filesystem::path& hostPath) const {
  const std::filesystem::path target = Comparable(hostPath);
  for (const DriveMapping& mapping : mappings_) {
    // Compared by whole names: beside "/srv/c", the path "/srv/cd" gives "../cd" and is passed
    // over, though its text begins the same.
    const std::filesystem::path relative = target.lexically_relative(Comparable(mapping.hostDirectory));
    if (relative.empty() || *relative.begin() == "..") continue;
    if (relative == ".") return mapping.root + "\\";
    std::string text = mapping.root;
    for (const std::filesystem::path& name : relative) {
      text += '\\';
      text += name.native();
    }
    return text;
  }
  return std::nullopt;
}

bool DriveMap::IsMappedServer(std::string_view path) const {
  if (!IsUnc(path)) return false;
  const std::size_t serverEnd = ServerEnd(path);
  // Refuses an empty server name and anything beyond one closing separator: "\\srv\" passes,
  // "\\srv\share" does not.
  if (serverEnd == 2 || serverEnd + 1 < path.size()) return false;
  const std::string_view server = path.substr(0, serverEnd);
  for (const DriveMapping& mapping : mappings_)
    if (IsUnc(mapping.root) && SameRoot(mapping.root.substr(0, ServerEnd(mapping.root)), server)) return true;
  return false;
}

}  // namespace velmora::fs
