#include "sql/LockWait.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <thread>

namespace velmora::sql {
namespace {

constexpr std::chrono::milliseconds kDefaultLimit{5000};
// How long a lock that outlasted a wait counts as held for good.
constexpr std::chrono::seconds kHeldForGood{60};

int BusyHandler(void* wait, int count) {
  return static_cast<LockWait*>(wait)->Retry(count, LockWait::Clock::now()) ? 1 : 0;
}

}  // namespace

std::chrono::milliseconds LockWait::LimitOf(const DataSource& source) {
  for (const QString& option : QString::fromStdString(source.options).split(';')) {
    const QString trimmed = option.trimmed();
    if (!trimmed.startsWith("QSQLITE_BUSY_TIMEOUT", Qt::CaseInsensitive)) continue;
    bool ok = false;
    const long long value = trimmed.section('=', 1).trimmed().toLongLong(&ok);
    if (ok && value >= 0) return std::chrono::milliseconds(value);
  }
  return kDefaultLimit;
}

void LockWait::Install(QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
  sqlite3* login = *static_cast<sqlite3* const*>(handle.data());
  // Replaces the busy timeout the driver set from the same option.
  if (login != nullptr) sqlite3_busy_handler(login, BusyHandler, this);
}

bool LockWait::Retry(int count, Clock::time_point now) {
  if (count == 0) {
    if (now < refuseUntil_) return false;
    waitStart_ = now;
  }
  const auto waited = now - waitStart_;
  if (waited >= limit_) {
    refuseUntil_ = now + kHeldForGood;
    return false;
  }
  // Short sleeps first, as SQLite's own busy timeout: most locks are a
  // commit of another writer and end within milliseconds.
  const std::chrono::milliseconds step{std::min(1 << std::min(count, 6), 100)};
  std::this_thread::sleep_for(std::min<Clock::duration>(step, limit_ - waited));
  return true;
}

}  // namespace velmora::sql
