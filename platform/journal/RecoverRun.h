#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fs/DriveMap.h"
#include "journal/JournalRecord.h"

namespace velmora::journal {

// The unique ID of the document registered at a Windows path; no value when
// none is. Throws DatabaseError when the database cannot say.
using RegisteredUid = std::function<std::optional<std::int64_t>(const std::string& path)>;

// Told how far a recovery got: done of total planned entries.
using RecoveryProgress = std::function<void(std::size_t done, std::size_t total)>;

struct RecoveryOutcome {
  std::string report;     // what was removed, kept and left, lines joined by CR LF
  bool complete = false;  // nothing is left to do: the journal may go
  std::size_t removedFiles = 0;
  std::size_t removedDirectories = 0;
  std::size_t left = 0;  // objects at planned paths that stay as another's
};

// Cleans up after one run whose session died, by its journal.
//
// The run owns what it made: the objects (device, inode) its journal records
// as made at a planned path, before their names could be seen. An object
// goes only while it is still that object, has no document row, and is
// reached from its drive root without a symlink; anything else at a planned
// path is another's and stays, and is named in the report, as is a planned
// path whose making was never recorded (a power loss may have lost that
// record). Before the copies were pointed at each other, a copy must also
// still hold what it was written with, or what a power loss leaves of its
// source's bytes (a start of them, blocks never written read as zeros): the
// copies are synced only when registration is about to begin. A temporary
// sibling of a copy goes when it is the object recorded for that copy.
//
// A version 1 journal records no objects: there a copy counts as the run's
// when the journal records it as copied or it holds its source's bytes as
// above, and is removed under the same rules otherwise.
//
// Once registration had begun, a copy registered in the database stays, and
// so does every copy that a copy which stays references, however deep (an
// in-context reference of a registered part may name a copy registered after
// it): the installation keeps no reference to a missing file. Every other
// copy goes as above. A registered copy that cannot be read keeps everything.
// Then every directory level the run made goes, when it is empty by then.
//
// Each folder is listed at most once, and each planned entry is looked at a
// fixed number of times, so that a run of many thousand copies is recovered
// in seconds.
RecoveryOutcome RecoverRun(const JournalRecord& record, const fs::DriveMap& drives, const RegisteredUid& registered,
                           const RecoveryProgress& progress = {});

}  // namespace velmora::journal
