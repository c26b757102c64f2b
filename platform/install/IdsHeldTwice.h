#pragma once

#include <string>
#include <vector>

#include "pdm/Database.h"

namespace velmora::install {

// The identities that the document table holds twice, one line each: a
// unique ID of more than one row (a table without its key, or rows of a
// client that does not keep it), and an ID of two documents of one kind or
// of a project and any other row, which registration refuses. A part, an
// assembly and a drawing may share an ID: a drawing carries its model's. IDs
// compare as the database compares them, as registration's look-up does.
std::vector<std::string> IdsHeldTwice(DatabaseConnection& connection);

}  // namespace velmora::install
