#pragma once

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

struct RecoveryOutcome {
  std::string report;     // what the user is told, lines joined by CR LF
  bool complete = false;  // nothing is left to do: the journal may go
};

// Cleans up after one run whose session died, by its journal.
//
// Before registration began, every copy the run made goes, with the
// temporary siblings a write cut short left beside it, and then every
// directory level it planned that is empty by then. A copy counts as made by
// the run when the journal records it as copied, or, for one the crash (or a
// power loss) kept from being recorded, when it holds its source's bytes, or
// a start of them with what a power loss never wrote read as zeros (the
// copies are synced only when registration is about to begin); any other
// file at a planned path is someone else's and stays.
//
// Once registration had begun, a copy registered in the database stays, and
// so does every copy that a copy which stays references (an in-context
// reference of a registered part may name a copy registered after it): the
// installation keeps no reference to a missing file. Every other copy goes
// as above. A registered copy that cannot be read keeps everything.
RecoveryOutcome RecoverRun(const JournalRecord& record, const fs::DriveMap& drives, const RegisteredUid& registered);

}  // namespace velmora::journal
