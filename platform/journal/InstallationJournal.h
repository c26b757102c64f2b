#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fs/DriveMap.h"
#include "journal/JournalFile.h"
#include "journal/KillSwitch.h"
#include "journal/RecoverRun.h"
#include "wizard/DuplicationJournal.h"

namespace velmora::journal {

// Where an installation keeps the journals of its duplications: on its own
// disk, never in the RAM-backed session folder that a power loss empties.
std::filesystem::path JournalFolder(const std::filesystem::path& installation);

// What the recovery of one dead run tells, and whether its journal went.
struct RecoveredRun {
  std::string report;
  bool complete = false;
};

// Recovers every run in folder whose session is gone (RecoverRun) and removes
// its journal when nothing is left to do; a journal that still holds work
// stays for the next start. The journals of live sessions are not touched.
std::vector<RecoveredRun> RecoverDeadRuns(const std::filesystem::path& folder, const fs::DriveMap& drives,
                                         const RegisteredUid& registered);

// The journal of one session's duplications: a file of its own in the
// installation's journal folder, locked while the session lives. The plan
// and the start of each phase are synced to disk; the steps between are
// written, which a killed process cannot lose, and a power loss only loses
// records of copies that RecoverRun knows by their bytes (the copies
// themselves are synced all at once before the registration's mark). Steps
// and End outside a run do nothing.
class InstallationJournal : public DuplicationJournal {
 public:
  InstallationJournal(std::filesystem::path folder, const fs::DriveMap& drives, RegisteredUid registered,
                      KillSwitch& killSwitch);

  void Begin(const std::vector<PlannedCreation>& plan) override;
  void Mark(JournalStep step, std::string_view path) override;
  void End() override;
  std::vector<std::string> RecoverDeadRuns() override;

 private:
  std::filesystem::path folder_;
  const fs::DriveMap& drives_;
  RegisteredUid registered_;
  KillSwitch& kill_;
  std::optional<JournalFile> file_;
};

}  // namespace velmora::journal
