#pragma once

#include <vector>

#include "wizard/DuplicationJournal.h"

namespace velmora {

class FileServices;
class ListView;

// What copying the rows of ListViewSel will create, in the order the copy run
// makes it: for each row the directory levels of its new path that do not
// exist yet (outermost first, each once), then its copy. The source of a copy
// is its registered path, the row's SubItems(2) and SubItems(3).
std::vector<PlannedCreation> PlanCreations(const FileServices& files, const ListView& rows);

}  // namespace velmora
