#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "install/InstallationConfig.h"
#include "pdm/Database.h"

namespace velmora::install {

struct VerifyReport {
  std::vector<std::string> problems;  // one line each
  std::size_t files = 0;              // document files found on the drives
  std::size_t references = 0;
  std::size_t links = 0;      // parent-child rows
  std::size_t documents = 0;  // document rows (projects not counted)

  bool Ok() const { return problems.empty(); }
  std::string Summary() const;
};

// Checks that the files and the database of an installation agree: every
// reference of every document file on the mapped drives names an existing
// file; every parent-child row has a matching component or view reference in
// the parent's file; every component or view reference of a registered
// document to a registered document has its row. A file that a row or a
// reference names, or that has a document's extension, and is no valid
// document is named; on SQLite the database's own integrity check runs first,
// and a damaged database is not compared further. A path registered twice
// (letter case aside), a unique ID or an ID that rows hold twice (see
// IdsHeldTwice) and a document file reached through a symlink that leads out
// of its drive root are named too. The rows are read in a few statements and
// each file's references once, so that the cost grows with the installation,
// however many children one parent has.
VerifyReport VerifyInstallation(const InstallationConfig& config, DatabaseConnection& connection);

}  // namespace velmora::install
