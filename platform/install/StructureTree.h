#pragma once

#include <cstdint>
#include <ostream>

#include "pdm/Database.h"

namespace velmora::install {

// Writes the structure below uid as the parent-child table records it: one line
// per occurrence, indented two blanks a level, with the document's ID and file
// name; children in ascending order of unique ID, then of link index. A
// document that contains itself is marked and not walked again. Throws
// InstallationError when uid has no document row.
void PrintStructureTree(DatabaseConnection& connection, std::int32_t uid, std::ostream& out);

}  // namespace velmora::install
