#pragma once

#include <chrono>
#include <memory>

#include <QSqlDatabase>

#include "sql/DataSource.h"

namespace velmora::sql {

// How the logins of one SQLite data source wait for a lock that another
// process holds. A statement waits for the lock up to the data source's
// limit, as SQLite's busy timeout does, so that writers on one installation
// take turns. Once a wait has run out, the lock is taken to be held for good:
// every statement of the source that meets a lock in the next minute fails at
// once with "database is locked" instead of waiting the limit again, so a run
// fails after one wait rather than after one for each of its statements.
class LockWait {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LockWait(std::chrono::milliseconds limit) : limit_(limit) {}

  // The limit of a data source: its QSQLITE_BUSY_TIMEOUT connect option in
  // milliseconds, else 5000.
  static std::chrono::milliseconds LimitOf(const DataSource& source);

  // Makes the SQLite login of db wait through this object. The object must
  // outlive the login.
  void Install(QSqlDatabase& db);

  // SQLite's busy handler: whether to try again, after a short sleep, the
  // count-th time a statement finds the lock held.
  bool Retry(int count, Clock::time_point now);

 private:
  std::chrono::milliseconds limit_;
  Clock::time_point waitStart_{};
  Clock::time_point refuseUntil_{};
};

}  // namespace velmora::sql
