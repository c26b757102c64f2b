#pragma once

#include <sys/types.h>

#include <cstdint>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::fs {

// The names of host directories without regard to letter case, as a Windows
// path names a file: "BASE-1300_b.SLDPRT" finds "BASE-1300_B.SLDPRT". ASCII
// letters fold; other bytes compare as they are, as the wizard's own text
// does. A name that is there as asked costs one look; one that is not costs
// a listing of its directory, made once and then kept, and kept up to date by
// Added and Removed for the changes made through it. What others add later
// under another case is not seen until the listing is made again; a kept name
// that is gone meanwhile is never answered.
class DirectoryListings {
 public:
  // The name under which the directory (an open descriptor, O_PATH will do)
  // holds name: name itself, else the first of its names that differ only in
  // case. No value when none is there. Throws std::system_error when the
  // directory cannot be listed.
  std::optional<std::string> Find(int directory, const std::string& name);
  // The same for a directory named by its host path, once the listing of
  // the directory that path led to is known by it (Remember); no value while
  // it is not. A miss in a known directory then costs no call at all.
  std::optional<std::optional<std::string>> FindIn(const std::string& directory, const std::string& name);
  // True when the directory at the host path, whose listing is known by it
  // (Remember), holds no name like name in any case: it is the directory
  // that was listed, on a local file system, and neither it nor its names
  // changed since (its change and modification times, which had settled
  // when it was listed). False when that is not known: the caller looks.
  // Costs a look at the directory, not at the name, and none when the
  // listing holds a name like it.
  bool KnownAbsent(const std::string& directory, const std::string& name);
  // The listing of the open directory is known by its host path from now on.
  void Remember(const std::string& path, int directory);
  // names (levels below the open directory root) with every level that is
  // there in another case as the host has it, as far as the levels are
  // there; the rest as given. Symlinks are followed, as a read follows them.
  std::vector<std::string> Match(int root, const std::vector<std::string>& names);
  // A name the caller gave something in the directory, or took away.
  void Added(int directory, const std::string& name);
  void Removed(int directory, const std::string& name);
  // A directory the caller has just made, whose listing is known to be empty.
  void MadeEmpty(int directory);
  // A directory the caller removed: its device and inode may name another later.
  void Forget(dev_t device, ino_t inode);

 private:
  using Key = std::pair<dev_t, ino_t>;
  // A name's folded form, to look up the names that differ only in case.
  struct Folded {
    std::string_view name;
  };
  // Names by their folded form, then as they are: the names of one folded
  // form lie together, in the order of their bytes. Each name is kept once,
  // not also under its folded form: a vault folder holds tens of thousands.
  struct FoldedOrder {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const;
    bool operator()(const std::string& a, Folded b) const;
    bool operator()(Folded a, const std::string& b) const;
  };
  using Listing = std::set<std::string, FoldedOrder>;

  // A directory's change and modification times when it was listed.
  struct Stamp {
    std::int64_t changed = 0;
    std::int64_t modified = 0;
  };

  static Key KeyOf(int directory);
  Listing& ListingOf(int directory, const Key& key);

  std::mutex mutex_;
  std::map<Key, Listing> listings_;
  std::map<std::string, Key> paths_;
  // The listings whose directory had settled when it was listed: each
  // change of a directory moves its times past its stamp.
  std::map<Key, Stamp> settled_;
};

}  // namespace velmora::fs
