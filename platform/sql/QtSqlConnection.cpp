#include "sql/QtSqlConnection.h"

#include <fmt/format.h>
#include <QSqlRecord>

#include "pdm/SqlIdentifier.h"
#include "sql/ColumnKinds.h"
#include "sql/QtSqlRowSet.h"
#include "sql/SqlText.h"
#include "sql/SqliteFiles.h"
#include "sql/WriteLock.h"

namespace velmora::sql {

QtSqlConnection::QtSqlConnection(std::shared_ptr<SqlSession> session, std::weak_ptr<ConnectionPool> pool, LoginKey key)
    : session_(std::move(session)), pool_(std::move(pool)), key_(std::move(key)) {}

QtSqlConnection::~QtSqlConnection() {
  // The next holder must find the session as a fresh login would.
  if (inTransaction_ && !EndTransaction("ROLLBACK", nullptr)) session_->MarkBroken();
  if (session_->Broken()) return;
  if (const std::shared_ptr<ConnectionPool> pool = pool_.lock()) pool->Give(key_, std::move(session_));
}

std::unique_ptr<RowSet> QtSqlConnection::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
  std::string text(sql);
  if (params.empty()) {
    // Not prepared: PostgreSQL prepares no DDL, and a text without parameters
    // gains little from it.
    PreparedQuery statement{session_->NewStatement(), nullptr};
    if (!statement.query->exec(FromBytes(text)))
      throw DatabaseError(session_->StatementError(statement.query->lastError(), text));
    return std::make_unique<QtSqlRowSet>(session_, std::move(statement), std::string());
  }
  PreparedQuery statement = session_->PreparedStatement(text);
  for (std::size_t i = 0; i < params.size(); ++i) statement.query->bindValue(static_cast<int>(i), ToVariant(params[i]));
  if (!statement.query->exec()) throw DatabaseError(session_->StatementError(statement.query->lastError(), text));
  return std::make_unique<QtSqlRowSet>(session_, std::move(statement), std::move(text));
}

std::vector<Column> QtSqlConnection::TableColumns(std::string_view table) {
  if (session_->IsSqlite()) return SqliteTableColumns(table);
  if (session_->IsPostgres()) return PostgresTableColumns(table);
  return OdbcTableColumns(table);
}

namespace {

// A table name as the message files give it: the table, or a schema, "." and
// the table.
struct QualifiedTable {
  std::string schema;  // "" when the name gives none
  std::string table;
};

QualifiedTable SplitSchema(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {{}, std::string(name)};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

// A PostgreSQL identifier in double quotes, so that it stands for exactly the
// catalogue's spelling.
std::string QuotePostgresIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

}  // namespace

std::vector<Column> QtSqlConnection::SqliteTableColumns(std::string_view table) {
  const QualifiedTable name = SplitSchema(table);
  // A table of the main database is read once a schema version, which any
  // change of the schema raises, whoever makes it: the wizard asks for the
  // document table's columns at every lookup of a value.
  std::string version;
  if (name.schema.empty()) {
    const auto rows = Execute("PRAGMA schema_version");
    version = rows->Next() ? rows->Value(std::size_t{0}) : "";
    const auto& kept = session_->KeptCatalogue();
    if (const auto known = kept.find(table); known != kept.end() && known->second.schemaVersion == version)
      return known->second.columns;
  }
  // An attached database the connection does not know has no tables.
  if (!name.schema.empty()) {
    const auto schemas = Execute("SELECT 1 FROM pragma_database_list WHERE name = ? COLLATE NOCASE", {name.schema});
    if (!schemas->Next()) return {};
  }
  std::vector<Column> columns;
  const auto rows =
      name.schema.empty()
          ? Execute("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {name.table})
          : Execute("SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid", {name.table, name.schema});
  while (rows->Next()) columns.push_back({rows->Value(std::size_t{0}), KindOfDeclaredType(rows->Value(1))});
  if (name.schema.empty())
    session_->KeptCatalogue().insert_or_assign(std::string(table), SqlSession::KeptColumns{version, columns});
  return columns;
}

std::vector<Column> QtSqlConnection::PostgresTableColumns(std::string_view table) {
  // The driver's own catalogue lookup writes the table name into its SQL text
  // unescaped; the name is looked up here as parameters instead. An unquoted
  // name is folded to lower case as PostgreSQL does; a table created with a
  // quoted name is found under that exact name first. Without a schema the
  // table is the one the search path shows.
  const QualifiedTable name = SplitSchema(table);
  std::string schema;
  std::string relation;
  {
    const auto found = Execute(
        "SELECT n.nspname, c.relname FROM pg_catalog.pg_class c"
        " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
        " WHERE c.relname IN (?::text, lower(?::text)) AND c.relkind IN ('r', 'v', 'm', 'f', 'p')"
        " AND CASE WHEN ?::text = '' THEN pg_catalog.pg_table_is_visible(c.oid)"
        " ELSE n.nspname IN (?::text, lower(?::text)) END"
        " ORDER BY c.relname = ?::text DESC, n.nspname = ?::text DESC LIMIT 1",
        {name.table, name.table, name.schema, name.schema, name.schema, name.table, name.schema});
    if (!found->Next()) return {};
    schema = found->Value(std::size_t{0});
    relation = found->Value(1);
  }
  // The exact catalogue names, quoted: the result's fields carry the same
  // kinds as any query on the table.
  const auto rows = Execute(fmt::format("SELECT * FROM {}.{} WHERE 1 = 0", QuotePostgresIdentifier(schema),
                                        QuotePostgresIdentifier(relation)));
  return rows->Columns();
}

std::vector<Column> QtSqlConnection::OdbcTableColumns(std::string_view table) {
  // The catalogue call takes the name as a search pattern ("_" matches any
  // character), and its types are the driver's own: it only tells whether
  // the table is there (a schema before a "." is the driver's to split). The
  // columns are those of a statement on the name, with the same kinds and
  // names as any query on the table.
  if (!IsTableName(table)) return {};
  const std::string sql = fmt::format("SELECT * FROM {} WHERE 1 = 0", table);
  if (session_->Db().record(FromBytes(table)).isEmpty()) {
    // Some drivers list no schemas in their catalogue (SQLite's): for a name
    // with a schema the statement decides, outside a transaction, where a
    // failed statement leaves nothing behind. Its failure means no table.
    const bool qualified = table.find('.') != std::string_view::npos;
    if (!qualified || inTransaction_ || !session_->NewStatement()->exec(FromBytes(sql))) return {};
  }
  return Execute(sql)->Columns();
}

void QtSqlConnection::Begin() {
  if (!session_->Db().transaction()) FailTransaction("begin a transaction", session_->Db().lastError());
  inTransaction_ = true;
}

void QtSqlConnection::BeginWrite() {
  // One lock for every wizard on the database, whatever its driver: each
  // reads the highest unique ID and whether an ID is taken in the same
  // transaction as it writes its own.
  const Dbms dbms = session_->DatabaseSystem();
  if (dbms == Dbms::Sqlite) return BeginImmediate();
  if (dbms == Dbms::Postgres) {
    PrepareAdvisoryLock(*session_);
  } else {
    EnsureLockRow(*session_);
  }
  Begin();
  try {
    if (dbms == Dbms::Postgres) {
      TakeAdvisoryLock(*session_);
    } else {
      TakeLockRow(*session_);
    }
  } catch (...) {
    if (EndTransaction("ROLLBACK", nullptr)) inTransaction_ = false;
    throw;
  }
}

void QtSqlConnection::BeginImmediate() {
  // BEGIN IMMEDIATE takes the write lock at once, waiting out another writer
  // with the busy timeout. On SQLite's own driver the driver's commit and
  // rollback end it as theirs; behind ODBC the driver would begin a
  // transaction of its own (deferred) at the first statement, so the
  // connection stays in auto-commit and statements end it.
  // Kept prepared: it comes at every registration.
  static constexpr const char* kBegin = "BEGIN IMMEDIATE";
  PreparedQuery begin = session_->PreparedStatement(kBegin);
  if (!begin.query->exec()) throw DatabaseError(session_->StatementError(begin.query->lastError(), kBegin));
  session_->KeepStatement(kBegin, std::move(begin));
  inTransaction_ = true;
  byStatement_ = session_->IsOdbc();
}

bool QtSqlConnection::EndTransaction(const char* statement, QSqlError* error) {
  const bool commit = std::string_view(statement) == "COMMIT";
  bool ended = false;
  if (!byStatement_) {
    ended = commit ? session_->Db().commit() : session_->Db().rollback();
    if (!ended && error != nullptr) *error = session_->Db().lastError();
    return ended;
  }
  const auto end = session_->NewStatement();
  ended = end->exec(statement);
  if (!ended && error != nullptr) *error = end->lastError();
  if (ended) byStatement_ = false;
  return ended;
}

// A failed commit or rollback may leave the transaction open (SQLite keeps it
// when the database is busy): the flag stays, so the handle's end rolls back.
void QtSqlConnection::Commit() {
  QSqlError error;
  if (!EndTransaction("COMMIT", &error)) FailTransaction("commit the transaction", error);
  inTransaction_ = false;
}

void QtSqlConnection::Rollback() {
  QSqlError error;
  if (!EndTransaction("ROLLBACK", &error)) FailTransaction("roll back the transaction", error);
  inTransaction_ = false;
}

void QtSqlConnection::MakeCommitsDurable() {
  // A PostgreSQL commit is on the disk when it returns (the server's
  // synchronous_commit, on unless its administrator turned it off); another
  // database's durability is its own. SQLite's commits are synced here once
  // rather than at each commit: a flush a registration would cost more than
  // the rest of it.
  if (session_->DatabaseSystem() == Dbms::Sqlite) SyncSqliteFiles(*session_);
}

void QtSqlConnection::FailTransaction(const char* what, const QSqlError& error) {
  throw DatabaseError(
      fmt::format("Cannot {} on data source '{}': {}", what, session_->SourceName(), session_->ErrorText(error)));
}

}  // namespace velmora::sql
