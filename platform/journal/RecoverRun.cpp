/*
 * Undoes what an interrupted duplication made, going by its journal record. When registration had
 * begun, FindKept first gathers the registered copies and everything planned that they reference;
 * RemoveCopies then deletes the other copies that are known to be the run's, and RemoveDirectories
 * the planned directories left empty. The order matters: kept_ must be complete before the first
 * deletion, and files must go before their directories. The outcome is complete when no file
 * removal failed.
 */
#include "journal/RecoverRun.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

#include "cad/DocumentFile.h"
#include "fs/SiblingFile.h"
#include "text/UpperCaseKey.h"

namespace velmora::journal {

namespace {

namespace fsys = std::filesystem;

// The status of the path itself is taken, so a symbolic link is not a file here.
bool IsFile(const fsys::path& path) {
  std::error_code ignored;
  return fsys::is_regular_file(fsys::symlink_status(path, ignored));
}

// Whether copy holds the bytes of source, or what a power loss left of them:
// the copies are not synced one by one, so the file system may keep the name
// of a copy with its content cut short, or with blocks it never wrote read as
// zeros.
bool CopyOfBytes(const fsys::path& copy, const fsys::path& source) {
  std::error_code error;
  if (!IsFile(source) || fsys::file_size(copy, error) > fsys::file_size(source, error) || error) return false;
  std::ifstream first(copy, std::ios::binary);
  std::ifstream second(source, std::ios::binary);
  char x[65536];
  char y[65536];
  while (first) {
    first.read(x, sizeof x);
    second.read(y, sizeof y);
    const std::size_t n = static_cast<std::size_t>(first.gcount());
    if (static_cast<std::size_t>(second.gcount()) < n) return false;
    if (std::memcmp(x, y, n) == 0) continue;
    // For the source bytes ABCD, a copy AB or A, B, 0, 0 passes, while ABXD does not. An empty
    // copy passes too.
    for (std::size_t i = 0; i < n; ++i)
      if (x[i] != y[i] && x[i] != 0) return false;
  }
  // False when the copy could not be opened or a read failed, so such a file is not taken for a
  // copy.
  return first.eof();
}

// The siblings of a target: the temporary files of a write that did not
// reach its commit.
std::vector<fsys::path> Siblings(const fsys::path& target) {
  // Collected first and removed by the caller later, so the folder does not change while it is
  // listed.
  std::vector<fsys::path> siblings;
  std::error_code error;
  for (fsys::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error))
    if (fs::SiblingFile::IsSiblingName(target, it->path().filename().string()) && IsFile(it->path()))
      siblings.push_back(it->path());
  return siblings;
}

class Recovery {
 public:
  // The map points into record.plan, so the record must outlive this object and stay unchanged.
  // Directories are left out.
  Recovery(const JournalRecord& record, const fs::DriveMap& drives) : record_(record), drives_(drives) {
    for (const PlannedCreation& entry : record.plan)
      if (!entry.source.empty()) copies_.emplace(UpperCaseKey(entry.path), &entry);
  }

  RecoveryOutcome Run(const RegisteredUid& registered) {
    // A false result leaves before anything is deleted, and the journal stays for another try.
    if (record_.registration && !FindKept(registered)) return {Joined(), false};
    RemoveCopies();
    RemoveDirectories();
    return {Joined(), failures_ == 0};
  }

 private:
  std::optional<fsys::path> Host(const std::string& path) const { return drives_.ToHost(path); }

  void Line(std::string text) { lines_.push_back(std::move(text)); }
  std::string Joined() const {
    std::string text;
    for (const std::string& line : lines_) text += (text.empty() ? "" : "\r\n") + line;
    return text;
  }

  // The registered copies and what they reference; false when a copy that
  // stays cannot be read, so that nothing is removed.
  bool FindKept(const RegisteredUid& registered) {
    std::deque<const PlannedCreation*> staying;
    for (const PlannedCreation& entry : record_.plan) {
      if (entry.source.empty()) continue;
      const std::optional<fsys::path> host = Host(entry.path);
      if (!host || !IsFile(*host)) continue;
      if (const std::optional<std::int64_t> uid = registered(entry.path)) {
        Line(fmt::format("registered {} (unique ID {})", entry.path, *uid));
        kept_.insert(UpperCaseKey(entry.path));
        staying.push_back(&entry);
      }
    }
    // Follows references to any depth: if registered A references B and B references C, both
    // planned, A brings in B and B brings in C, so no kept document loses a file it needs.
    while (!staying.empty()) {
      const PlannedCreation* copy = staying.front();
      staying.pop_front();
      std::vector<cad::Reference> references;
      try {
        references = cad::ReadReferences(*Host(copy->path));
      } catch (const std::exception& failure) {
        Line(fmt::format("cannot read {}, which stays: {}; nothing was removed", copy->path, failure.what()));
        return false;
      }
      for (const cad::Reference& reference : references) {
        const auto planned = copies_.find(UpperCaseKey(reference.path));
        // Paths outside the plan are none of this run's business. An insert that finds the key
        // already there skips the copy, so documents that reference each other do not loop
        // forever.
        if (planned == copies_.end() || !kept_.insert(planned->first).second) continue;
        const std::optional<fsys::path> host = Host(planned->second->path);
        if (!host || !IsFile(*host)) continue;
        Line(fmt::format("kept {}: {} references it", planned->second->path, copy->path));
        staying.push_back(planned->second);
      }
    }
    return true;
  }

  void Remove(const fsys::path& host, const std::string& what) {
    std::error_code error;
    // A file that is already gone gives no error, so repeating a recovery does no harm here. A
    // real failure is counted and keeps the journal.
    fsys::remove(host, error);
    if (!error) return;
    ++failures_;
    Line(fmt::format("could not remove {}: {}", what, error.message()));
  }

  void RemoveCopies() {
    for (auto entry = record_.plan.rbegin(); entry != record_.plan.rend(); ++entry) {
      if (entry->source.empty()) continue;
      const std::optional<fsys::path> host = Host(entry->path);
      if (!host) continue;
      const bool exists = IsFile(*host);
      const bool stays = kept_.count(UpperCaseKey(entry->path)) > 0;
      const std::optional<fsys::path> source = Host(entry->source);
      // The "copied" mark is enough even if the content has changed since. The byte comparison
      // covers a crash after the copy was made but before its mark was written.
      const bool ours = record_.copied.count(entry->path) > 0 || (exists && source && CopyOfBytes(*host, *source));
      if (exists && !ours && !stays) {
        Line(fmt::format("left {}: that run did not make it", entry->path));
        continue;
      }
      // Leftover temporary files go even when the target is missing or stays.
      for (const fsys::path& sibling : Siblings(*host)) Remove(sibling, sibling.string());
      if (exists && !stays) {
        Remove(*host, entry->path);
        // Checked again, because Remove reports a failure without throwing.
        if (!IsFile(*host)) Line(fmt::format("removed {}", entry->path));
      }
    }
  }

  void RemoveDirectories() {
    // Backwards, so a directory planned after its parent goes first and the parent can then be
    // empty. A directory that stays is not counted as a failure.
    for (auto entry = record_.plan.rbegin(); entry != record_.plan.rend(); ++entry) {
      if (!entry->source.empty()) continue;
      const std::optional<fsys::path> host = Host(entry->path);
      // Only an empty level goes: what lies in it now is not that run's.
      if (host && ::rmdir(host->c_str()) == 0) Line(fmt::format("removed the directory {}", entry->path));
    }
  }

  const JournalRecord& record_;
  const fs::DriveMap& drives_;
  std::map<std::string, const PlannedCreation*> copies_;  // by folded path
  std::set<std::string> kept_;                            // folded paths of the copies that stay
  std::vector<std::string> lines_;
  int failures_ = 0;
};

}  // namespace

RecoveryOutcome RecoverRun(const JournalRecord& record, const fs::DriveMap& drives, const RegisteredUid& registered) {
  // A new object per run, so kept paths and report lines of one journal do not reach the next.
  return Recovery(record, drives).Run(registered);
}

}  // namespace velmora::journal
