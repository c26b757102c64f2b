#include "files/FileOperations.h"

#include "files/FileServices.h"
#include "files/PathParts.h"

namespace velmora {

namespace {
constexpr std::string_view kMarkerFileName = "TSCREATE.DIR";
constexpr std::size_t kSkippedPrefix = 3;  // "C:\" and the like
}  // namespace

bool FileExists(const FileServices& files, std::optional<std::string_view> path) {
  return path && files.FileExists(*path);
}

void CopyFileIfExists(FileServices& files, std::optional<std::string_view> source, std::string_view destination) {
  if (!FileExists(files, source)) return;
  files.CopyFile(*source, destination);
}

void ClearReadOnly(FileServices& files, std::optional<std::string_view> path) {
  if (!FileExists(files, path)) return;
  const int attributes = files.GetAttributes(*path);
  // Attributes 33 (read-only and archive) become 32; a file without the bit is not written to.
  if ((attributes & FileAttribute::ReadOnly) != 0) files.SetAttributes(*path, attributes & ~FileAttribute::ReadOnly);
}

bool CreateDirectoryTree(FileServices& files, std::string& path, bool withMarker, const MadeAt& made) {
  if (path.empty() || path.back() != '\\') path += '\\';
  if (CountOccurrences(path, "\\") == 0) return false;

  // Each level is the path up to one of its separators after the skipped
  // prefix; the walk ends at the last separator.
  for (auto end = path.find('\\', kSkippedPrefix); end != std::string::npos; end = path.find('\\', end + 1)) {
    const std::string level = path.substr(0, end + 1);
    if (files.DirectoryExists(level)) continue;
    try {
      files.CreateNewDirectory(level, [&](const FileIdentity& identity) {
        if (made) made(level, identity);
      });
    } catch (const FileExistsError&) {
      // Another made the level since the look: it is theirs, and it will do.
      if (files.DirectoryExists(level)) continue;
      // A file in the way is no clash of the copy's own name.
      throw FileError("Cannot create the directory " + level + ": File exists");
    }
    if (!withMarker) continue;
    const std::string marker = level + std::string(kMarkerFileName);
    files.WriteText(marker, "", TextMode::Write);
    if (made)
      if (const std::optional<FileIdentity> identity = files.IdentityOf(marker)) made(marker, *identity);
    files.SetAttributes(marker, files.GetAttributes(marker) | FileAttribute::ReadOnly | FileAttribute::Hidden);
  }
  return true;
}

}  // namespace velmora
