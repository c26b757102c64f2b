#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "pdm/Database.h"
#include "sql/DataSource.h"
#include "sql/LockWait.h"

namespace velmora::sql {

// The columns of a statement's result as its rows report them, with their
// names as the driver gives them and folded for lookups without regard to case.
struct ResultColumns {
  std::vector<Column> columns;
  std::vector<QString> driverNames;
  std::vector<QString> foldedNames;
};

// A prepared statement and, when it ran before, the columns its result had.
struct PreparedQuery {
  std::unique_ptr<QSqlQuery> query;
  std::shared_ptr<const ResultColumns> columns;  // nullptr before its first run
};

// The database behind a session's driver, as far as its writers' lock and its
// durability differ.
enum class Dbms { Sqlite, Postgres, Other };

// One login to a database under a connection name of its own, with the
// statements it has prepared. Handles come and go; a session lives in the pool
// between them. Used from one thread, as Qt SQL requires.
class SqlSession {
 public:
  // Logs in. Throws DatabaseError naming the data source, never the password.
  SqlSession(const DataSource& source, std::string sourceName, const std::string& user, const std::string& password);
  ~SqlSession();
  SqlSession(const SqlSession&) = delete;
  SqlSession& operator=(const SqlSession&) = delete;

  QSqlDatabase& Db() { return db_; }
  const std::string& SourceName() const { return sourceName_; }
  bool IsSqlite() const { return driver_ == "QSQLITE"; }
  bool IsPostgres() const { return driver_ == "QPSQL"; }
  bool IsOdbc() const { return driver_ == "QODBC"; }
  // PostgreSQL itself, through its own driver or through ODBC: it folds
  // unquoted names to lower case.
  bool IsPostgresServer() const { return postgresServer_; }
  // SQLite or PostgreSQL through their own drivers or through ODBC, or
  // another database behind ODBC. Found out at the first call and kept.
  Dbms DatabaseSystem();
  // What the write lock of this login has found out (sql/WriteLock.h).
  struct WriteLockState {
    bool lockRowReady = false;                   // another database's lock row is in place
    std::optional<bool> readCommittedByDefault;  // PostgreSQL: the login's transactions are read committed
  };
  WriteLockState& WriteLocking() { return writeLocking_; }

  // A statement ready for exec(text), not prepared and not kept.
  std::unique_ptr<QSqlQuery> NewStatement();
  // A prepared statement for this text: one kept from before, or a new one.
  // Throws DatabaseError when the database refuses the text.
  PreparedQuery PreparedStatement(std::string_view sql);
  // Keeps a prepared statement, with the columns of its result, for the next
  // use of the same text.
  void KeepStatement(std::string sql, PreparedQuery statement);

  // The error of a statement, for the user, in one line: the driver's text,
  // then the data source and the statement.
  std::string StatementError(const QSqlError& error, std::string_view sql);
  // The driver's text of an error, without the password. Either marks the
  // session as not to be handed out again.
  std::string ErrorText(const QSqlError& error);
  // Makes this SQLite login wait for locks through wait, which it keeps.
  void UseLockWait(std::shared_ptr<LockWait> wait);

  bool Broken() const { return broken_; }
  void MarkBroken() { broken_ = true; }

  // A table's columns as read at an SQLite schema version, which every change
  // of the database's schema raises, whoever makes it: what a later reading at
  // the same version would give.
  struct KeptColumns {
    std::string schemaVersion;
    std::vector<Column> columns;
  };
  std::map<std::string, KeptColumns, std::less<>>& KeptCatalogue() { return catalogue_; }

 private:
  void Close();

  std::string driver_;
  std::string sourceName_;
  std::vector<std::string> secrets_;  // the password as given and as sent, kept only to blot it out of messages
  QString connectionName_;
  QSqlDatabase db_;
  // Idle statements by text; a text run while its statement is out gets
  // another one, and both are kept.
  std::map<std::string, std::vector<PreparedQuery>, std::less<>> statements_;
  std::size_t keptStatements_ = 0;
  std::shared_ptr<LockWait> lockWait_;  // the busy handler's; outlives the login, closed first
  bool broken_ = false;
  bool postgresServer_ = false;
  std::optional<Dbms> dbms_;
  WriteLockState writeLocking_;
  std::map<std::string, KeptColumns, std::less<>> catalogue_;
};

}  // namespace velmora::sql
