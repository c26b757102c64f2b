#pragma once

#include <string>
#include <vector>

#include "wizard/ComponentTable.h"

namespace velmora {

class PatternCache;
struct WizardContext;

// Whether the document uid lies in one of the installation's library folders
// or below (its FILE_DIRECTORY, compared without regard to case).
bool InLibraryFolder(WizardContext& ctx, const std::string& uid);

// Decides every unique ID of candidates in order (UniqueIdValue: blanks
// around it allowed), appending it without its blanks to keptUids or
// filteredUids; neither is emptied first. A unique ID that is already a
// candidate of the call (equal as a number) is taken once, at its first
// place: one document gets one plan. Returns the number filtered out;
// keptCount gets the number kept. Empty and non-numeric entries are skipped.
// Each pattern is compiled once for the call. Throws PatternError for a bad
// pattern.
// When reasons is given, why each filtered one is kept out is appended to it.
int SplitByFilter(WizardContext& ctx, const std::vector<std::string>& candidates, std::vector<std::string>& keptUids,
                  std::vector<std::string>& filteredUids, int& keptCount, std::vector<KeptReason>* reasons = nullptr);

// Removes every entry of SelectionList that equals uid as a number, and the
// empty entries.
void RemoveFromSelection(WizardContext& ctx, const std::string& uid);

}  // namespace velmora
