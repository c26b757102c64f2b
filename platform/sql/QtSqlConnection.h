#pragma once

#include <memory>

#include "pdm/Database.h"
#include "sql/ConnectionPool.h"
#include "sql/SqlSession.h"

namespace velmora::sql {

// A handle on a pooled session. Destroying it rolls back an open transaction
// and gives the session back to the pool.
class QtSqlConnection : public DatabaseConnection {
 public:
  QtSqlConnection(std::shared_ptr<SqlSession> session, std::weak_ptr<ConnectionPool> pool, LoginKey key);
  ~QtSqlConnection() override;
  QtSqlConnection(const QtSqlConnection&) = delete;
  QtSqlConnection& operator=(const QtSqlConnection&) = delete;

  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  std::vector<Column> TableColumns(std::string_view table) override;
  void Begin() override;
  void BeginWrite() override;
  void Commit() override;
  void Rollback() override;
  void MakeCommitsDurable() override;

 private:
  void BeginImmediate();
  // COMMIT or ROLLBACK, by the driver or by statement; false, with error set when given, when it fails.
  bool EndTransaction(const char* statement, QSqlError* error);
  std::vector<Column> SqliteTableColumns(std::string_view table);
  std::vector<Column> PostgresTableColumns(std::string_view table);
  std::vector<Column> OdbcTableColumns(std::string_view table);
  [[noreturn]] void FailTransaction(const char* what, const QSqlError& error);

  std::shared_ptr<SqlSession> session_;
  std::weak_ptr<ConnectionPool> pool_;
  LoginKey key_;
  bool inTransaction_ = false;
  // The transaction was begun by a statement of ours, not by the driver
  // (SQLite behind ODBC), and a statement ends it.
  bool byStatement_ = false;
};

}  // namespace velmora::sql
