#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileIdentity.h"

namespace velmora {

// One thing a duplication will create: a directory level (its path ends with
// "\", source is empty) or a copy of source.
struct PlannedCreation {
  std::string path;
  std::string source;
};

// How far a duplication got, as its journal records it.
enum class JournalStep {
  Made,          // the object at path (a copy, a directory level) was made: identity is its device and inode
  Copying,       // the copy of path is about to be made
  Copied,        // the copy of path is written: identity is what it holds (size, modification time)
  References,    // the copies are being pointed at each other
  Registration,  // the copies are being registered
  Registered,    // the copy at path is registered
};

// What the recovery of one dead run tells the user: a few lines, and the
// list of what was removed and kept, which may be long.
struct RecoveryNotice {
  std::string text;
  std::string details;
};

// A duplication that finished (its copy run and reference replacement
// succeeded), as the installation keeps it for its undo.
struct FinishedDuplication {
  std::string user;
  std::string sourceTop;
  std::string newTop;
  // The unique ID of each registered copy, by its path as the run wrote it.
  std::map<std::string, std::string> uniqueIds;
};

// The record a duplication keeps, on a disk that outlives the process and a
// power loss, of what it creates, so that a run that dies part-way leaves
// nothing for the user to clean: the next start finds the record of a session
// that is gone and removes what that run made, and only that. One run at a
// time; Mark and End outside a run do nothing.
class DuplicationJournal {
 public:
  virtual ~DuplicationJournal() = default;

  // Opens the run's record with everything it will create, in the order it is
  // made; the record is durable when this returns, before the first file is
  // made. Throws with a clear text when it cannot be written.
  virtual void Begin(const std::vector<PlannedCreation>& plan) = 0;
  // Records a step; path names the copy or level for Made, Copying, Copied
  // and Registered. Made is recorded before the object can be seen under
  // its name.
  virtual void Mark(JournalStep step, std::string_view path = {}, const FileIdentity& identity = {}) = 0;
  // The run finished: the installation keeps a record of it, with every
  // object it made as it is now, before End. Throws with a clear text when
  // the record cannot be written; the run stays as it is. One that keeps no
  // records does nothing.
  virtual void Finished(const FinishedDuplication& /*run*/) {}
  // The run is over, whether it finished or was undone: the record goes.
  virtual void End() = 0;

  // Cleans up after every run whose session died part-way. A run that had
  // begun registering keeps its registered copies (and what they reference);
  // one that had not loses every copy and directory it made. Returns what the
  // user must be told, one notice a run.
  virtual std::vector<RecoveryNotice> RecoverDeadRuns() = 0;
};

}  // namespace velmora
