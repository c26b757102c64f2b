#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "pdm/Database.h"
#include "sql/DataSource.h"
#include "sql/LockWait.h"

namespace velmora::sql {

class ConnectionPool;

// The wizard's database on Qt SQL: QSQLITE (a database file, which must exist;
// an empty file is an empty database), QPSQL (a PostgreSQL server) and QODBC
// (an ODBC data source name or connection string).
//
// A connection handle that is destroyed gives its login back; the next Open
// with the same source, user and password gets it again instead of logging in
// anew. Text crosses into Qt as UTF-8 (see SqlText.h). Use it and its
// connections from one thread.
class QtSqlDatabase : public Database {
 public:
  explicit QtSqlDatabase(std::map<std::string, DataSource> sources);
  ~QtSqlDatabase() override;
  QtSqlDatabase(const QtSqlDatabase&) = delete;
  QtSqlDatabase& operator=(const QtSqlDatabase&) = delete;

  // Throws DatabaseError for an unknown data source or a failed login; the
  // message names the data source and never holds the password.
  std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string& user,
                                           const std::string& password) override;

  // Logins made so far; a connection handed out again from the pool makes none.
  std::size_t LoginCount() const;

 private:
  std::map<std::string, DataSource> sources_;
  std::shared_ptr<ConnectionPool> pool_;
  // One for each SQLite data source: its logins wait for a lock together.
  std::map<std::string, std::shared_ptr<LockWait>> lockWaits_;
};

}  // namespace velmora::sql
