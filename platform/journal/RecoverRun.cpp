#include "journal/RecoverRun.h"

#include <fmt/format.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <set>

#include "cad/DocumentFile.h"
#include "files/PathParts.h"
#include "fs/DriveResolver.h"
#include "fs/OwnedFiles.h"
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
// zeros. A copy is never longer than its source.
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

// The start of the names of target's temporary siblings (fs::SiblingFile),
// which keep only a start of a long name.
std::string SiblingStem(const fsys::path& target) {
  const std::string name = target.filename().string();
  const std::string marks = "XXXXXX";
  for (std::size_t kept = name.size(); kept > 0; --kept) {
    std::string stem = "." + name.substr(0, kept) + ".";
    if (fs::SiblingFile::IsSiblingName(target, stem + marks)) return stem;
  }
  return {};
}

class Recovery {
 public:
  Recovery(const JournalRecord& record, const fs::DriveMap& drives, const RegisteredUid& registered,
           const RecoveryProgress& progress)
      : record_(record), resolver_(drives), registered_(registered), progress_(progress) {
    for (const PlannedCreation& entry : record.plan)
      if (!entry.source.empty()) copies_.emplace(UpperCaseKey(entry.path), &entry);
  }

  RecoveryOutcome Run() {
    if (record_.registration && !FindKept()) return Outcome(false);
    // Copies first, newest first, then the levels, innermost first.
    for (const bool copies : {true, false}) {
      for (auto entry = record_.plan.rbegin(); entry != record_.plan.rend(); ++entry) {
        try {
          if (copies && !entry->source.empty()) RemoveCopy(*entry);
          if (!copies && entry->source.empty()) RemoveDirectory(*entry);
        } catch (const std::exception& failure) {
          ++failures_;
          Line(fmt::format("could not clean up {}: {}", entry->path, failure.what()));
        }
        Advance();
      }
    }
    return Outcome(failures_ == 0);
  }

 private:
  bool Identified() const { return record_.version >= 2; }

  std::optional<FileIdentity> MadeAt(const std::string& path) const {
    const auto made = record_.made.find(path);
    return made == record_.made.end() ? std::nullopt : std::optional<FileIdentity>(made->second);
  }

  void Advance() {
    ++done_;
    if (progress_) progress_(done_, 2 * record_.plan.size());
  }

  void Line(std::string text) { lines_.push_back(std::move(text)); }
  void Left(std::string text) {
    ++outcome_.left;
    Line(std::move(text));
  }

  RecoveryOutcome Outcome(bool complete) {
    outcome_.complete = complete;
    for (const std::string& line : lines_) outcome_.report += (outcome_.report.empty() ? "" : "\r\n") + line;
    return std::move(outcome_);
  }

  // Whether anything is at path; what cannot be looked at counts as there,
  // so that nothing is removed on a guess.
  bool Exists(const std::string& path) const {
    try {
      return fs::IdentityAt(resolver_, path).has_value();
    } catch (const std::exception&) {
      return true;
    }
  }

  // Asked once a path: the registration phase asks of every copy.
  std::optional<std::int64_t> Registered(const std::string& path) {
    if (const auto known = registeredUids_.find(path); known != registeredUids_.end()) return known->second;
    // A question the database could not answer is asked again next time.
    const std::optional<std::int64_t> uid = registered_(path);
    registeredUids_.emplace(path, uid);
    return uid;
  }

  // The registered copies and what they reference, however deep; false when
  // a copy that stays cannot be read, so that nothing is removed.
  bool FindKept() {
    std::deque<const PlannedCreation*> staying;
    for (const PlannedCreation& entry : record_.plan) {
      if (entry.source.empty() || !Exists(entry.path)) continue;
      if (const std::optional<std::int64_t> uid = Registered(entry.path)) {
        Line(fmt::format("registered {} (unique ID {})", entry.path, *uid));
        kept_.insert(UpperCaseKey(entry.path));
        staying.push_back(&entry);
      }
    }
    while (!staying.empty()) {
      const PlannedCreation* copy = staying.front();
      staying.pop_front();
      std::vector<cad::Reference> references;
      try {
        const std::optional<fsys::path> host = resolver_.ForReading(copy->path);
        if (!host) throw std::runtime_error("it is on no mapped drive");
        references = cad::ReadReferences(*host);
      } catch (const std::exception& failure) {
        Line(fmt::format("cannot read {}, which stays: {}; nothing was removed", copy->path, failure.what()));
        return false;
      }
      for (const cad::Reference& reference : references) {
        const auto planned = copies_.find(UpperCaseKey(reference.path));
        if (planned == copies_.end() || kept_.count(planned->first) > 0) continue;
        if (!Exists(planned->second->path)) continue;
        kept_.insert(planned->first);
        Line(fmt::format("kept {}: {} references it", planned->second->path, copy->path));
        staying.push_back(planned->second);
      }
    }
    return true;
  }

  // Why the object now at a copy's path is not the run's to remove; no value
  // when it is.
  std::optional<std::string> NotOurs(const PlannedCreation& entry, const FileIdentity& now) {
    // Read only when the record does not tell.
    const auto sourceBytes = [&] {
      const std::optional<fsys::path> host = resolver_.ForReading(entry.path);
      const std::optional<fsys::path> source = resolver_.ForReading(entry.source);
      return host && source && CopyOfBytes(*host, *source);
    };
    if (!Identified()) {
      if (record_.copied.count(entry.path) == 0 && !sourceBytes()) return "that run did not make it";
    } else {
      const std::optional<FileIdentity> made = MadeAt(entry.path);
      if (!made) return "that run has no record of making it";
      if (!made->SameObject(now)) return "that run did not make it";
      // The reference replacement rewrites the copies in place; before it,
      // a copy holds what it was written with.
      if (!record_.references && !(made->size >= 0 && made->Unchanged(now)) && !sourceBytes())
        return "it no longer holds what that run copied";
    }
    if (const std::optional<std::int64_t> uid = Registered(entry.path))
      return fmt::format("it is registered (unique ID {})", *uid);
    return std::nullopt;
  }

  void Remove(const std::string& path, const FileIdentity& identity, bool directory) {
    try {
      switch (fs::RemoveOwnedAt(resolver_, path, identity)) {
        case RemovalOutcome::Removed:
          ++(directory ? outcome_.removedDirectories : outcome_.removedFiles);
          Line(directory ? fmt::format("removed the directory {}", path) : fmt::format("removed {}", path));
          return;
        case RemovalOutcome::NotThere: return;
        case RemovalOutcome::NotOurs:
          // A level that holds what another put there stays quietly.
          if (!directory) Left(fmt::format("left {}: another file took its place", path));
          return;
      }
    } catch (const std::exception& failure) {
      ++failures_;
      Line(fmt::format("could not remove {}: {}", path, failure.what()));
    }
  }

  void RemoveCopy(const PlannedCreation& entry) {
    const bool stays = kept_.count(UpperCaseKey(entry.path)) > 0;
    if (const std::optional<FileIdentity> now = fs::IdentityAt(resolver_, entry.path); now && !stays) {
      if (const std::optional<std::string> reason = NotOurs(entry, *now))
        Left(fmt::format("left {}: {}", entry.path, *reason));
      else Remove(entry.path, *now, false);
    }
    RemoveSiblings(entry);
  }

  // The temporary siblings of a write to the copy that did not reach its
  // commit: those of the object the run made (a version 1 journal knows of
  // no object, and takes every one).
  void RemoveSiblings(const PlannedCreation& entry) {
    const std::optional<fsys::path> host = resolver_.ForReading(entry.path);
    if (!host) return;
    const std::map<std::string, std::vector<std::string>>& siblings = SiblingsIn(host->parent_path());
    const auto found = siblings.find(SiblingStem(*host));
    if (found == siblings.end()) return;
    const std::optional<FileIdentity> made = MadeAt(entry.path);
    for (const std::string& name : found->second) {
      if (!fs::SiblingFile::IsSiblingName(*host, name)) continue;
      const std::string path = DirectoryPart(entry.path) + name;
      const std::optional<FileIdentity> now = fs::IdentityAt(resolver_, path);
      if (!now || now->size < 0) continue;
      if (Identified() && !(made && made->SameObject(*now))) continue;
      Remove(path, *now, false);
    }
  }

  // The names that look like temporary siblings in folder, by their stem;
  // each folder is listed once.
  const std::map<std::string, std::vector<std::string>>& SiblingsIn(const fsys::path& folder) {
    const auto [listed, added] = siblings_.try_emplace(folder);
    if (!added) return listed->second;
    std::error_code error;
    for (fsys::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      constexpr std::size_t kMarks = 6;
      if (name.size() < kMarks + 3 || name[0] != '.' || name[name.size() - kMarks - 1] != '.') continue;
      listed->second[name.substr(0, name.size() - kMarks)].push_back(name);
    }
    return listed->second;
  }

  void RemoveDirectory(const PlannedCreation& entry) {
    const std::optional<FileIdentity> now = fs::IdentityAt(resolver_, entry.path);
    if (!now) return;
    if (Identified()) {
      const std::optional<FileIdentity> made = MadeAt(entry.path);
      if (!made) {
        Left(fmt::format("left the directory {}: that run has no record of making it", entry.path));
        return;
      }
      if (!made->SameObject(*now)) {
        Left(fmt::format("left the directory {}: that run did not make it", entry.path));
        return;
      }
    }
    Remove(entry.path, *now, true);
  }

  const JournalRecord& record_;
  // A level in another case is looked for in one listing of its parent,
  // which the drive map keeps.
  fs::DriveResolver resolver_;
  const RegisteredUid& registered_;
  const RecoveryProgress& progress_;
  std::map<std::string, const PlannedCreation*> copies_;  // by folded path
  std::set<std::string> kept_;                            // folded paths of the copies that stay
  std::map<std::string, std::optional<std::int64_t>> registeredUids_;
  std::map<fsys::path, std::map<std::string, std::vector<std::string>>> siblings_;
  std::vector<std::string> lines_;
  RecoveryOutcome outcome_;
  std::size_t done_ = 0;
  int failures_ = 0;
};

}  // namespace

RecoveryOutcome RecoverRun(const JournalRecord& record, const fs::DriveMap& drives, const RegisteredUid& registered,
                           const RecoveryProgress& progress) {
  return Recovery(record, drives, registered, progress).Run();
}

}  // namespace velmora::journal
