#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::sql {

class SqlSession;

// The locks that let one writing transaction at a time into a database
// (BeginWrite). SQLite needs none of these: BEGIN IMMEDIATE takes its write
// lock.

// The key of the PostgreSQL advisory lock: one fixed number, so that every
// session of every wizard on the database takes the same lock.
inline constexpr std::int64_t kWriteLockKey = 0x56454C4D4F524131;  // "VELMORA1"

// The table of the lock row, and the row's name.
inline constexpr std::string_view kLockTable = "VELMORA_LOCKS";
inline constexpr std::string_view kWriteLockName = "REGISTRATION";

// PostgreSQL, outside a transaction, once a session: whether the login's
// transactions are read committed, as the server's default is.
void PrepareAdvisoryLock(SqlSession& session);
// First in the session's open transaction: read committed where the login's
// default is another level, so that each statement after the lock sees what
// the previous holder committed (a snapshot taken for the whole transaction
// would be older than the lock), and the advisory lock, held until the
// transaction ends.
void TakeAdvisoryLock(SqlSession& session);

// Any other database: makes sure the lock row is there, outside a
// transaction, once a session: the table is made when it is missing, and a
// table or row that another session makes at the same time is taken as it
// is. Throws DatabaseError, saying what to create, when neither can be made.
void EnsureLockRow(SqlSession& session);
// First in the session's open transaction: an update of the lock row, whose
// row lock keeps every other writer's update waiting until this transaction
// ends, on any database with row locks.
void TakeLockRow(SqlSession& session);

}  // namespace velmora::sql
