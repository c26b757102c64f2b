/*
 * Works on path text alone, without asking the file system. PathRoot cuts off the drive or share,
 * ResolvedNames turns the remainder into a list of names, and ComparablePath and NormalWindowsPath
 * join the two again, one as a case-folded key and the other as readable text. The views that
 * PathRoot and ResolvedNames return point into the caller's text, which must outlive them.
 */
#include "files/WindowsPath.h"

#include <cctype>

#include "text/UpperCaseKey.h"

namespace velmora {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t NextSeparator(std::string_view text, std::size_t from) {
  while (from < text.size() && !IsSeparator(text[from])) ++from;
  return from;
}

}  // namespace

std::string_view PathRoot(std::string_view path) {
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return path.substr(0, 2);
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return {};
  const std::size_t serverEnd = NextSeparator(path, 2);
  // The first test catches an empty server name, the second a server with no share after it.
  if (serverEnd == 2 || serverEnd >= path.size()) return {};
  const std::size_t shareEnd = NextSeparator(path, serverEnd + 1);
  // For "\\srv\a\b" serverEnd is 5 and shareEnd is 7, so the root is "\\srv\a".
  return shareEnd == serverEnd + 1 ? std::string_view() : path.substr(0, shareEnd);
}

std::vector<std::string_view> ResolvedNames(std::string_view rest) {
  std::vector<std::string_view> names;
  for (std::size_t start = 0; start < rest.size();) {
    const std::size_t end = NextSeparator(rest, start);
    const std::string_view name = rest.substr(start, end - start);
    if (name == "..") {
      // With no name left to drop, ".." is ignored: "A\..\..\B" gives just "B".
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  return names;
}

std::string ComparablePath(std::string_view path) {
  const std::string_view root = PathRoot(path);
  if (root.empty()) return UpperCaseKey(path);
  std::string key;
  // Either separator stands for "\" in a share's root too.
  for (char c : root) key += IsSeparator(c) ? '\\' : c;
  for (std::string_view name : ResolvedNames(path.substr(root.size()))) key.append("\\").append(name);
  return UpperCaseKey(key);
}

std::string NormalWindowsPath(std::string_view path) {
  const std::string_view root = PathRoot(path);
  if (root.empty()) return std::string(path);
  std::string normal;
  for (char c : root) normal += IsSeparator(c) ? '\\' : c;
  for (std::string_view name : ResolvedNames(path.substr(root.size()))) normal.append("\\").append(name);
  // A bare root gets its "\" even when the text has none at its end: "C:" and "C:\A\.." both
  // become "C:\".
  if (IsSeparator(path.back()) || normal.size() == root.size()) normal += '\\';
  return normal;
}

std::optional<char> ForbiddenNameCharacter(std::string_view name) {
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  for (char c : name) {
    // Without the cast, bytes above 127 would be negative where char is signed and would pass for
    // control characters.
    if (static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos) return c;
  }
  return std::nullopt;
}

std::string DescribeNameCharacter(char c) {
  if (static_cast<unsigned char>(c) < 32) return "the control character " + std::to_string(static_cast<int>(c));
  return std::string("\"") + c + "\"";
}

}  // namespace velmora
