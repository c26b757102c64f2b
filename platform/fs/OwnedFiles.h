#pragma once

#include <optional>
#include <string_view>

#include "files/FileIdentity.h"
#include "fs/DriveMap.h"

namespace velmora::fs {

class DriveResolver;

// What a run made, as recovery and undo see it: the path is walked from its
// root's host directory one level at a time without following any symlink,
// so that nothing outside the drive roots is ever looked at or removed. A
// level that is not there as written is looked for without regard to case;
// the last name is taken as written (a run makes what it makes under the name
// it gives).

// The identity of the file or directory at windowsPath (a symlink there is
// itself the object); no value when nothing is there or the path leads
// through a symlink. Throws FileError when a level cannot be looked at.
std::optional<FileIdentity> IdentityAt(const DriveMap& drives, std::string_view windowsPath);

// Removes the file or empty directory at windowsPath only while it is the
// object identity names; the file's read-only attribute does not hold it
// back. Throws FileError naming the path when a system call fails.
RemovalOutcome RemoveOwnedAt(const DriveMap& drives, std::string_view windowsPath, const FileIdentity& identity);

// The same through a resolver of the drive map.
std::optional<FileIdentity> IdentityAt(const DriveResolver& resolver, std::string_view windowsPath);
RemovalOutcome RemoveOwnedAt(const DriveResolver& resolver, std::string_view windowsPath, const FileIdentity& identity);

}  // namespace velmora::fs
