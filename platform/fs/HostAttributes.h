#pragma once

#include <filesystem>
#include <system_error>

namespace velmora::fs {

// The attribute word of a host file (FileAttribute bits). Read-only is the
// owner's write permission: setting it clears every write bit, clearing it
// gives the owner write permission back. Hidden and archive have no host
// meaning; they are kept in the user extended attribute below, and read as
// clear where the file system keeps no extended attributes.
inline constexpr const char* kAttributeXattr = "user.velmora.attributes";

// Both throw std::system_error; a missing file is an error.
int ReadHostAttributes(const std::filesystem::path& file);
void WriteHostAttributes(const std::filesystem::path& file, int attributes);

bool IsReadOnlyHostFile(const std::filesystem::path& file);

// Gives the open file target, which has no stored attributes yet (a new
// file), those the open file source has, with one look at the source: a
// source without any (the usual case) costs one call that finds none.
// Throws std::system_error.
void CopyStoredAttributes(int source, int target);

}  // namespace velmora::fs
