#include "fs/DriveMap.h"

#include <cctype>

namespace velmora::fs {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDrive(std::string_view text) {
  return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

bool IsUnc(std::string_view text) { return text.size() >= 2 && text[0] == '\\' && text[1] == '\\'; }

// Roots compare without regard to case, and either separator stands for "\".
char RootChar(char c) { return IsSeparator(c) ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameRoot(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (RootChar(a[i]) != RootChar(b[i])) return false;
  return true;
}

std::size_t NextSeparator(std::string_view text, std::size_t from) {
  while (from < text.size() && !IsSeparator(text[from])) ++from;
  return from;
}

// The length of the root part of a Windows path: "C:" or "\\server\share";
// 0 for a share path that names no share.
std::size_t RootLength(std::string_view path) {
  if (IsDrive(path)) return 2;
  const std::size_t serverEnd = NextSeparator(path, 2);
  if (serverEnd == 2 || serverEnd >= path.size()) return 0;
  const std::size_t shareEnd = NextSeparator(path, serverEnd + 1);
  return shareEnd == serverEnd + 1 ? 0 : shareEnd;
}

// The rest of a path below its root, with "." and ".." resolved; ".." at the
// root stays at the root.
std::vector<std::string_view> ResolvedNames(std::string_view rest) {
  std::vector<std::string_view> names;
  for (std::size_t start = 0; start < rest.size();) {
    const std::size_t end = NextSeparator(rest, start);
    const std::string_view name = rest.substr(start, end - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  return names;
}

std::filesystem::path Comparable(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  if (absolute.empty()) absolute = path;
  absolute = absolute.lexically_normal();
  return absolute.has_filename() || absolute == absolute.root_path() ? absolute : absolute.parent_path();
}

}  // namespace

DriveMap::DriveMap(std::vector<DriveMapping> mappings) : mappings_(std::move(mappings)) {
  for (DriveMapping& mapping : mappings_)
    while (mapping.root.size() > 2 && IsSeparator(mapping.root.back())) mapping.root.pop_back();
}

bool DriveMap::IsWindowsPath(std::string_view path) { return IsDrive(path) || IsUnc(path); }

const DriveMapping* DriveMap::FindRoot(std::string_view root) const {
  for (const DriveMapping& mapping : mappings_)
    if (SameRoot(mapping.root, root)) return &mapping;
  return nullptr;
}

std::optional<std::filesystem::path> DriveMap::ToHost(std::string_view path) const {
  if (!IsWindowsPath(path)) return std::filesystem::path(std::string(path));
  // The host cuts a name at a NUL byte, so "..\0x" would climb above the root.
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  const std::size_t rootLength = RootLength(path);
  if (rootLength == 0) return std::nullopt;
  const DriveMapping* mapping = FindRoot(path.substr(0, rootLength));
  if (!mapping) return std::nullopt;

  std::filesystem::path host = mapping->hostDirectory;
  for (std::string_view name : ResolvedNames(path.substr(rootLength))) host /= std::string(name);
  return host;
}

std::optional<std::string> DriveMap::ToWindows(const std::filesystem::path& hostPath) const {
  const std::filesystem::path target = Comparable(hostPath);
  for (const DriveMapping& mapping : mappings_) {
    const std::filesystem::path relative = target.lexically_relative(Comparable(mapping.hostDirectory));
    if (relative.empty() || *relative.begin() == "..") continue;
    if (relative == ".") return mapping.root + "\\";
    std::string text = mapping.root;
    for (const std::filesystem::path& name : relative) text += "\\" + name.string();
    return text;
  }
  return std::nullopt;
}

bool DriveMap::IsMappedServer(std::string_view path) const {
  if (!IsUnc(path)) return false;
  const std::size_t serverEnd = NextSeparator(path, 2);
  if (serverEnd == 2 || serverEnd + 1 < path.size()) return false;
  const std::string_view server = path.substr(0, serverEnd);
  for (const DriveMapping& mapping : mappings_)
    if (IsUnc(mapping.root) && SameRoot(mapping.root.substr(0, NextSeparator(mapping.root, 2)), server)) return true;
  return false;
}

}  // namespace velmora::fs
