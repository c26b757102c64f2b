#pragma once

#include "install/InstallationPlan.h"
#include "pdm/Database.h"

namespace velmora::install {

// Creates the tables of a planned installation on an empty database and writes
// its rows, all in one transaction, indexes last. The same statements serve
// SQLite and PostgreSQL.
void WriteInstallationRows(DatabaseConnection& connection, const InstallationPlan& plan);

}  // namespace velmora::install
