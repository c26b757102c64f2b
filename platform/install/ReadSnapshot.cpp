#include "install/ReadSnapshot.h"

#include "text/UpperCaseKey.h"

namespace velmora::install {

ReadSnapshot::ReadSnapshot(DatabaseConnection& connection, const std::string& driver) : connection_(connection) {
  try {
    if (driver == "QSQLITE") {
      const auto mode = connection_.Execute("PRAGMA journal_mode");
      if (mode->Next() && EqualsIgnoreCase(mode->Value(std::size_t{0}), "wal")) Begin();
    } else if (driver == "QPSQL" && Begin()) {
      connection_.Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    }
  } catch (const DatabaseError&) {
    // A damaged database, or a server that cannot: statement by statement.
    End();
  }
}

bool ReadSnapshot::Begin() {
  try {
    connection_.Begin();
    open_ = true;
  } catch (const DatabaseError&) {
    // Each statement is then its own.
  }
  return open_;
}

void ReadSnapshot::End() {
  if (!open_) return;
  open_ = false;
  try {
    connection_.Rollback();
  } catch (const DatabaseError&) {
    // The connection ends what is open when it closes.
  }
}

}  // namespace velmora::install
