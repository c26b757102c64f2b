#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileIdentity.h"

namespace velmora {

class FileServices;

// The few file operations the wizard's rules name. A path argument that may be
// missing takes std::optional; plain text, std::string and std::optional
// <std::string> all convert to it. A missing value names no file.

// True when a file (not a directory) exists at the path.
bool FileExists(const FileServices& files, std::optional<std::string_view> path);

// Copies source to destination, replacing a destination file, but only when
// the source value is present and its file exists. The destination directory
// must exist already. A failing copy throws FileError.
void CopyFileIfExists(FileServices& files, std::optional<std::string_view> source, std::string_view destination);

// Removes the read-only bit of an existing file and keeps every other bit.
void ClearReadOnly(FileServices& files, std::optional<std::string_view> path);

// Told of each object a step made, by the path it was made at and its
// identity, as soon as it exists.
using MadeAt = std::function<void(const std::string& path, const FileIdentity& made)>;

// Creates every missing directory level of path, outermost first, each
// exclusively (a level that another made meanwhile is used, not made). A "\"
// is appended to the caller's path when it lacks one. The first three
// characters (a drive prefix such as "C:\") are never created. With
// withMarker, every level created here receives a read-only, hidden file
// "TSCREATE.DIR". Returns true; a level that cannot be created throws
// FileError naming it. made is told of each level created here (its path
// ending with "\") and of each marker, so that a run can remove again what
// it made.
bool CreateDirectoryTree(FileServices& files, std::string& path, bool withMarker, const MadeAt& made = {});

}  // namespace velmora
