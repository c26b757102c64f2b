#include "sql/QtSqlConnection.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <fmt/format.h>

#include "pdm/SqlIdentifier.h"
#include "sql/ColumnKinds.h"
#include "sql/QtSqlRowSet.h"
#include "sql/SqlText.h"

namespace velmora::sql {

QtSqlConnection::QtSqlConnection(std::shared_ptr<SqlSession> session, std::weak_ptr<ConnectionPool> pool,
                                 LoginKey key)
    : session_(std::move(session)), pool_(std::move(pool)), key_(std::move(key)) {}

QtSqlConnection::~QtSqlConnection() {
  // The next holder must find the session as a fresh login would.
  if (inTransaction_ && !session_->Db().rollback()) session_->MarkBroken();
  if (session_->Broken()) return;
  if (const std::shared_ptr<ConnectionPool> pool = pool_.lock()) pool->Give(key_, std::move(session_));
}

std::unique_ptr<RowSet> QtSqlConnection::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
  std::string text(sql);
  if (params.empty()) {
    // Not prepared: PostgreSQL prepares no DDL, and a text without parameters
    // gains nothing from it.
    std::unique_ptr<QSqlQuery> query = session_->NewStatement();
    if (!query->exec(FromBytes(text))) throw DatabaseError(session_->StatementError(query->lastError(), text));
    return std::make_unique<QtSqlRowSet>(session_, std::move(query), std::string());
  }
  std::unique_ptr<QSqlQuery> query = session_->PreparedStatement(text);
  for (std::size_t i = 0; i < params.size(); ++i) query->bindValue(static_cast<int>(i), ToVariant(params[i]));
  if (!query->exec()) throw DatabaseError(session_->StatementError(query->lastError(), text));
  return std::make_unique<QtSqlRowSet>(session_, std::move(query), std::move(text));
}

std::vector<Column> QtSqlConnection::TableColumns(std::string_view table) {
  if (session_->IsSqlite()) return SqliteTableColumns(table);
  if (session_->IsPostgres()) return PostgresTableColumns(table);
  return OdbcTableColumns(table);
}

std::vector<Column> QtSqlConnection::SqliteTableColumns(std::string_view table) {
  std::vector<Column> columns;
  const auto rows = Execute("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {std::string(table)});
  while (rows->Next()) columns.push_back({rows->Value(std::size_t{0}), KindOfDeclaredType(rows->Value(1))});
  return columns;
}

std::vector<Column> QtSqlConnection::PostgresTableColumns(std::string_view table) {
  // The driver's own catalogue lookup writes the table name into its SQL text
  // unescaped; the name is looked up here as a parameter instead. An unquoted
  // name is folded to lower case as PostgreSQL does; a table created with a
  // quoted name is found under that exact name first.
  std::string relation;
  {
    const auto found = Execute(
        "SELECT c.relname FROM pg_catalog.pg_class c"
        " WHERE c.relname IN (?::text, lower(?::text)) AND c.relkind IN ('r', 'v', 'm', 'f', 'p')"
        " AND pg_catalog.pg_table_is_visible(c.oid)"
        " ORDER BY c.relname = ?::text DESC LIMIT 1",
        {std::string(table), std::string(table), std::string(table)});
    if (!found->Next()) return {};
    relation = found->Value(std::size_t{0});
  }
  // An exact catalogue name, quoted by the driver: the result's fields carry
  // the same kinds as any query on the table.
  const QString quoted = session_->Db().driver()->escapeIdentifier(FromBytes(relation), QSqlDriver::TableName);
  const auto rows = Execute(fmt::format("SELECT * FROM {} WHERE 1 = 0", ToBytes(quoted)));
  return rows->Columns();
}

std::vector<Column> QtSqlConnection::OdbcTableColumns(std::string_view table) {
  // The catalogue call takes the name as a search pattern ("_" matches any
  // character), and its types are the driver's own: it only tells whether
  // the table is there. The columns are those of a statement on the plain
  // name, with the same kinds and names as any query on the table.
  if (!IsPlainIdentifier(table)) return {};
  if (session_->Db().record(FromBytes(table)).isEmpty()) return {};
  const auto rows = Execute(fmt::format("SELECT * FROM {} WHERE 1 = 0", table));
  return rows->Columns();
}

void QtSqlConnection::Begin() {
  if (!session_->Db().transaction()) FailTransaction("begin a transaction");
  inTransaction_ = true;
}

// A failed commit or rollback may leave the transaction open (SQLite keeps it
// when the database is busy): the flag stays, so the handle's end rolls back.
void QtSqlConnection::Commit() {
  if (!session_->Db().commit()) FailTransaction("commit the transaction");
  inTransaction_ = false;
}

void QtSqlConnection::Rollback() {
  if (!session_->Db().rollback()) FailTransaction("roll back the transaction");
  inTransaction_ = false;
}

void QtSqlConnection::FailTransaction(const char* what) {
  throw DatabaseError(fmt::format("Cannot {} on data source '{}': {}", what, session_->SourceName(),
                                  session_->ErrorText(session_->Db().lastError())));
}

}  // namespace velmora::sql
