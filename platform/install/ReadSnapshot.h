#pragma once

#include <string>

#include "pdm/Database.h"

namespace velmora::install {

// Verify's statements on one snapshot where reading it keeps no writer out,
// so that a registration going on beside them does not show as a
// disagreement: SQLite's read transaction in its write-ahead log, and
// PostgreSQL's repeatable read. Through ODBC the server is not known (its
// repeatable read may lock what it has read), and SQLite with a rollback
// journal would keep writers out while verify reads: there, and wherever the
// transaction cannot begin, each statement reads on its own.
class ReadSnapshot {
 public:
  // driver: the Qt SQL driver of the connection's data source.
  ReadSnapshot(DatabaseConnection& connection, const std::string& driver);
  ~ReadSnapshot() { End(); }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

  // Lets the snapshot go, so that it holds back no checkpoint while the
  // files are compared; nothing was written.
  void End();

 private:
  bool Begin();

  DatabaseConnection& connection_;
  bool open_ = false;
};

}  // namespace velmora::install
