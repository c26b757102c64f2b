/*
 * Cuts path text at its last "\" or "." by plain searching, without asking the file system.
 */
#include "files/PathParts.h"

namespace velmora {

std::string FileNamePart(std::string_view path) {
  const auto slash = path.rfind('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DirectoryPart(std::string_view path) {
  // Keeps the separator, so this part and FileNamePart joined give the path back: "C:\A\" and
  // "B.PRT".
  const auto slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string UpToLastDot(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot + 1));
}

std::string ExtensionPart(std::string_view path) {
  const auto dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

int CountOccurrences(std::string_view text, std::string_view pattern) {
  // find matches an empty pattern at every position; without this check "ab" would count 3.
  if (pattern.empty()) return 0;
  int count = 0;
  for (auto at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1)) ++count;
  return count;
}

}  // namespace velmora
