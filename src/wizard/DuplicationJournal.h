#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One thing a duplication will create: a directory level (its path ends with
// "\", source is empty) or a copy of source.
struct PlannedCreation {
  std::string path;
  std::string source;
};

// How far a duplication got, as its journal records it.
enum class JournalStep {
  Copying,       // the copy of path is about to be made
  Copied,        // the copy of path is made
  References,    // the copies are being pointed at each other
  Registration,  // the copies are being registered
  Registered,    // the copy at path is registered
};

// The record a duplication keeps, on a disk that outlives the process and a
// power loss, of what it creates, so that a run that dies part-way leaves
// nothing for the user to clean: the next start finds the record of a session
// that is gone and removes what that run made. One run at a time; Mark and End
// outside a run do nothing.
class DuplicationJournal {
 public:
  virtual ~DuplicationJournal() = default;

  // Opens the run's record with everything it will create, in the order it is
  // made; the record is durable when this returns, before the first file is
  // made. Throws with a clear text when it cannot be written.
  virtual void Begin(const std::vector<PlannedCreation>& plan) = 0;
  // Records a step; path names the copy for Copying, Copied and Registered.
  virtual void Mark(JournalStep step, std::string_view path = {}) = 0;
  // The run is over, whether it finished or was undone: the record goes.
  virtual void End() = 0;

  // Cleans up after every run whose session died part-way. A run that had
  // begun registering keeps its registered copies (and what they reference);
  // one that had not loses every copy and directory it made. Returns what the
  // user must be told, one text a run.
  virtual std::vector<std::string> RecoverDeadRuns() = 0;
};

}  // namespace velmora
