#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "install/InstallationConfig.h"

namespace velmora::host {

// What keeps a copy of a finished run from being undone.
struct UndoObstacle {
  std::string path;
  std::string reason;
};

struct UndoOutcome {
  std::vector<UndoObstacle> obstacles;  // the undo was refused for these; nothing changed
  bool complete = false;                // every row deleted and every file of the run's removed
  std::size_t rows = 0;                 // document rows deleted
  std::size_t links = 0;                // parent-child rows deleted
  std::size_t removedFiles = 0;
  std::size_t removedDirectories = 0;
  std::string report;  // what was removed and left, CR LF lines
};

// Undoes the finished duplication with that number (journal::RunFolder):
// removes its copies, their document rows and every parent-child row of
// theirs, and the directory levels it made once they are empty. Refused, with
// nothing changed, when a copy is no longer as the run left it (its object,
// size and modification time), is open in a live session of the
// installation, or is used from outside the run: a parent-child row from a
// document that is not one of its copies, a document row that no longer
// names it, or (an unregistered copy) a row registered for it since. The
// database's checks and deletions are one serialised write; a journal of the
// undo makes it crash-safe (the next recovery completes an undo whose rows
// are gone, and forgets one whose rows are not). Files are removed only
// while they are the objects recorded. Throws for an installation, a record
// or a database that cannot be used.
UndoOutcome UndoFinishedRun(const install::InstallationConfig& config, int number);

}  // namespace velmora::host
