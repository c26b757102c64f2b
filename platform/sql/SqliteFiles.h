#pragma once

namespace velmora::sql {

class SqlSession;

// Syncs the files of the session's SQLite database to the disk: the database
// file, its write-ahead log when there is one, and their folder. A commit in
// WAL mode with synchronous=NORMAL is in the log but not yet synced; the
// database file holds what a checkpoint (which syncs) moved there; the folder
// holds the log's creation and a rollback journal's removal, which commits in
// the other journal modes. Throws DatabaseError naming the file that cannot
// be synced. A database in memory has nothing to sync.
void SyncSqliteFiles(SqlSession& session);

}  // namespace velmora::sql
