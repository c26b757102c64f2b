#include "sql/WriteLock.h"

#include <memory>
#include <optional>

#include <fmt/format.h>
#include <QSqlQuery>

#include "pdm/Database.h"
#include "sql/SqlSession.h"
#include "sql/SqlText.h"

namespace velmora::sql {
namespace {

// Runs a statement of this file, kept prepared for the next transaction.
// Throws DatabaseError when it fails. Returns the rows it changed.
int RunKept(SqlSession& session, const std::string& sql, const QVariant& parameter) {
  PreparedQuery statement = session.PreparedStatement(sql);
  statement.query->bindValue(0, parameter);
  if (!statement.query->exec()) throw DatabaseError(session.StatementError(statement.query->lastError(), sql));
  const int changed = statement.query->numRowsAffected();
  session.KeepStatement(sql, std::move(statement));
  return changed;
}

bool LockRowThere(SqlSession& session) {
  const QString text = FromBytes(fmt::format("SELECT TIMES_TAKEN FROM {} WHERE LOCK_NAME = ?", kLockTable));
  QSqlQuery select(session.Db());
  if (!select.prepare(text)) return false;
  select.addBindValue(FromBytes(kWriteLockName));
  return select.exec() && select.next();
}

}  // namespace

void PrepareAdvisoryLock(SqlSession& session) {
  std::optional<bool>& readCommitted = session.WriteLocking().readCommittedByDefault;
  if (readCommitted) return;
  static constexpr const char* kDefault = "SHOW default_transaction_isolation";
  const auto show = session.NewStatement();
  if (!show->exec(kDefault) || !show->next()) throw DatabaseError(session.StatementError(show->lastError(), kDefault));
  readCommitted = show->value(0).toString() == "read committed";
}

void TakeAdvisoryLock(SqlSession& session) {
  // An advisory lock rather than a lock on the document table: it needs no
  // privilege beyond the login (LOCK TABLE in this mode needs the right to
  // update the table), names no table, and keeps back only the writers that
  // take it, not every other client's updates of the documents.
  if (!session.WriteLocking().readCommittedByDefault.value_or(false)) {
    static constexpr const char* kReadCommitted = "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
    const auto isolation = session.NewStatement();
    if (!isolation->exec(kReadCommitted))
      throw DatabaseError(session.StatementError(isolation->lastError(), kReadCommitted));
  }
  static const std::string kLock = "SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))";
  RunKept(session, kLock, QVariant::fromValue(static_cast<qlonglong>(kWriteLockKey)));
}

void EnsureLockRow(SqlSession& session) {
  if (session.WriteLocking().lockRowReady) return;
  if (!LockRowThere(session)) {
    // Either statement fails when another session made the same at the same
    // time; whether the row is there afterwards is what counts.
    const std::string create = fmt::format(
        "CREATE TABLE {} (LOCK_NAME VARCHAR(64) NOT NULL PRIMARY KEY, TIMES_TAKEN INTEGER NOT NULL)", kLockTable);
    const std::string insert = fmt::format("INSERT INTO {} (LOCK_NAME, TIMES_TAKEN) VALUES (?, 0)", kLockTable);
    QSqlQuery make(session.Db());
    const bool created = make.exec(FromBytes(create));
    QSqlQuery add(session.Db());
    if (add.prepare(FromBytes(insert))) {
      add.addBindValue(FromBytes(kWriteLockName));
      add.exec();
    }
    if (!LockRowThere(session))
      throw DatabaseError(fmt::format(
          "Data source '{}' has no lock row that keeps registrations one at a time, and it could not be made ({}). "
          "Create it once with: {}; INSERT INTO {} (LOCK_NAME, TIMES_TAKEN) VALUES ('{}', 0)",
          session.SourceName(), session.ErrorText(created ? add.lastError() : make.lastError()), create, kLockTable,
          kWriteLockName));
  }
  session.WriteLocking().lockRowReady = true;
}

void TakeLockRow(SqlSession& session) {
  static const std::string kUpdate =
      fmt::format("UPDATE {} SET TIMES_TAKEN = TIMES_TAKEN + 1 WHERE LOCK_NAME = ?", kLockTable);
  const int changed = RunKept(session, kUpdate, FromBytes(kWriteLockName));
  // A driver that cannot count the rows an update changed says -1: then the
  // row's being there tells that the update took its lock.
  if (changed != 1 && !(changed < 0 && LockRowThere(session))) {
    session.WriteLocking().lockRowReady = false;  // the next transaction makes it again
    throw DatabaseError(fmt::format("Data source '{}' lost the lock row {} of its table {}", session.SourceName(),
                                    kWriteLockName, kLockTable));
  }
}

}  // namespace velmora::sql
