#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

// What a file or directory is, apart from its name: the object itself
// (device and inode), and for a file what it held when it was last known
// (size and modification time). A run tells the objects it made from
// whatever else comes to lie at their paths by it: a file that was removed
// and made again by someone else under the same name is another object.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;        // bytes; -1 for a directory or when not known
  std::int64_t modifiedNs = -1;  // modification time in ns since 1970; -1 when not known

  // The same object, whatever it holds now.
  bool SameObject(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
  // The same object, holding what it held when this identity was taken.
  bool Unchanged(const FileIdentity& other) const {
    return SameObject(other) && size == other.size && modifiedNs == other.modifiedNs;
  }
};

// Told the identity of what a creation made before the name it was made
// for can be seen, so that a record of it exists before anyone can find it.
using CreationWitness = std::function<void(const FileIdentity&)>;

// What became of a removal of something a run made.
enum class RemovalOutcome {
  Removed,   // it was there, still the object made, and is gone
  NotThere,  // nothing is at the path (or the path leads through a symlink)
  NotOurs,   // another object is at the path, or a directory no longer empty
};

}  // namespace velmora
