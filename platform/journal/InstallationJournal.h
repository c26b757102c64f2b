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

// What the recovery of one dead run tells (a heading with the counts, and
// the list of what was removed, kept and left), and whether its journal went.
struct RecoveredRun {
  std::string text;
  std::string details;
  bool complete = false;
};

// Recovers every run in folder whose session is gone (RecoverRun) and removes
// its journal when nothing is left to do; a journal that still holds work
// stays for the next start. The journals of live sessions are not touched,
// nor those that another host wrote (its lock does not reach this host),
// which are only reported. progress is told of each run's entries.
std::vector<RecoveredRun> RecoverDeadRuns(const std::filesystem::path& folder, const fs::DriveMap& drives,
                                          const RegisteredUid& registered, const RecoveryProgress& progress = {});

// The journal of one session's duplications: a file of its own in the
// installation's journal folder, locked while the session lives, naming the
// host it runs on. The plan and the start of each phase are synced to disk;
// the steps between (each object made, each copy written) are written, which
// a killed process cannot lose; a power loss may lose the records of the last
// copies, which RecoverRun then leaves and reports (the copies themselves are
// synced all at once before the registration's mark). Steps and End outside
// a run do nothing. Every sync passes the kill switch's sync count.
class InstallationJournal : public DuplicationJournal {
 public:
  InstallationJournal(std::filesystem::path folder, const fs::DriveMap& drives, RegisteredUid registered,
                      KillSwitch& killSwitch);

  void Begin(const std::vector<PlannedCreation>& plan) override;
  void Mark(JournalStep step, std::string_view path = {}, const FileIdentity& identity = {}) override;
  // Adds the run's record to the installation's RunFolder: every object
  // the journal records as made that is still at its path, as it is now (a
  // registered copy as its registration saved it; any other object only
  // while it is the one made).
  void Finished(const FinishedDuplication& run) override;
  void End() override;
  std::vector<RecoveryNotice> RecoverDeadRuns() override;

  // Where the recovery at the start tells how far it got (a terminal's
  // progress line); none by default.
  void SetRecoveryProgress(RecoveryProgress progress) { progress_ = std::move(progress); }

 private:
  std::filesystem::path folder_;
  const fs::DriveMap& drives_;
  RegisteredUid registered_;
  KillSwitch& kill_;
  RecoveryProgress progress_;
  std::optional<JournalFile> file_;
};

}  // namespace velmora::journal
