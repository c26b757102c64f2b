#pragma once

#include <string>
#include <vector>

#include "install/InstallationConfig.h"
#include "journal/InstallationJournal.h"
#include "journal/RecoverRun.h"
#include "pdm/ConnectionValues.h"
#include "pdm/Database.h"

namespace velmora::host {

// Whether a copy is registered, asked of the installation's database through
// the host's own store, opened at the first question and kept with the
// lookup; a lookup asked of many copies reads the table's file columns once.
// The lookup must not outlive database.
journal::RegisteredUid RegisteredUidLookup(Database& database, ConnectionValues connection);

// Cleans up after the dead sessions of the installation as the next start of
// the wizard does: their duplications (journal::RecoverDeadRuns, telling
// progress how far each got) and their temporary folders
// (SessionFolder::RemoveDead, whose texts on other workstations' sessions
// follow the runs). Refuses a database or journal folder on a network file
// system (install::NetworkStorageError).
std::vector<journal::RecoveredRun> RecoverDuplications(const install::InstallationConfig& config,
                                                       const journal::RecoveryProgress& progress = {});

}  // namespace velmora::host
