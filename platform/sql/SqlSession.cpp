#include "sql/SqlSession.h"

#include <filesystem>

#include <fmt/format.h>
#include <QSqlDriver>
#include <QUuid>

#include "pdm/Database.h"
#include "sql/OdbcConfiguration.h"
#include "sql/SqlText.h"

namespace velmora::sql {
namespace {

// Kept prepared statements per session; the wizard runs a few dozen texts.
constexpr std::size_t kMaxKeptStatements = 64;

const char* DriverPackage(std::string_view driver) {
  if (driver == "QSQLITE") return "libqt6sql6-sqlite";
  if (driver == "QPSQL") return "libqt6sql6-psql";
  return "libqt6sql6-odbc";
}

// Where the data source leads, for messages. An ODBC connection string is not
// echoed: it may hold a password of its own.
std::string Destination(const DataSource& source, const std::string& odbcSources) {
  if (source.driver == "QSQLITE") return fmt::format("SQLite file {}", SqliteFile(source).string());
  if (source.driver == "QPSQL") {
    std::string text = fmt::format("PostgreSQL database {}", source.database);
    if (!source.host.empty()) text += " on " + source.host;
    if (source.port != 0) text += fmt::format(" port {}", source.port);
    return text;
  }
  if (IsOdbcConnectionString(source.database)) return "an ODBC connection string";
  std::string text = "ODBC data source " + source.database;
  if (!odbcSources.empty()) text += " of " + odbcSources;
  return text;
}

}  // namespace

SqlSession::SqlSession(const DataSource& source, std::string sourceName, const std::string& user,
                       const std::string& password)
    : driver_(source.driver), sourceName_(std::move(sourceName)), secrets_{password} {
  if (!IsSupportedDriver(driver_))
    throw DatabaseError(fmt::format("Data source '{}' names the driver \"{}\"; expected QSQLITE, QPSQL or QODBC",
                                    sourceName_, driver_));
  if (!QSqlDatabase::isDriverAvailable(QString::fromStdString(driver_)))
    throw DatabaseError(fmt::format("Data source '{}' needs the Qt SQL driver {}, which is not installed (package {})",
                                    sourceName_, driver_, DriverPackage(driver_)));

  QString databaseName = QString::fromStdString(source.database);
  QString userText = QString::fromStdString(user);
  QString passwordText = QString::fromStdString(password);
  std::string odbcSources;
  if (IsOdbc()) {
    // Before the driver manager first reads its configuration.
    odbcSources = UseOdbcConfiguration(source.baseFolder);
    databaseName = QString::fromStdString(OdbcDatabaseName(source.database));
    // Qt writes user and password into the connection string as they are: a
    // ";" in them would end the attribute and start another.
    userText = QString::fromStdString(OdbcAttributeValue(user));
    const std::string braced = OdbcAttributeValue(password);
    passwordText = QString::fromStdString(braced);
    if (braced != password) secrets_.push_back(braced);
  }
  if (IsSqlite()) {
    // Qt would create a missing file as an empty database, which would then
    // look like an installation without documents.
    const std::filesystem::path file = SqliteFile(source);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
      throw DatabaseError(fmt::format("Cannot open data source '{}': the SQLite database file {} does not exist",
                                      sourceName_, file.string()));
    databaseName = QString::fromStdString(file.string());
  }

  connectionName_ = "velmora-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  db_ = QSqlDatabase::addDatabase(QString::fromStdString(driver_), connectionName_);
  db_.setDatabaseName(databaseName);
  if (IsPostgres()) {
    if (!source.host.empty()) db_.setHostName(QString::fromStdString(source.host));
    if (source.port != 0) db_.setPort(source.port);
  }
  if (!source.options.empty()) db_.setConnectOptions(QString::fromStdString(source.options));
  // This form of open() hands the password to the driver without keeping it.
  if (!db_.open(userText, passwordText)) {
    const std::string reason = ErrorText(db_.lastError());
    Close();
    throw DatabaseError(fmt::format("Cannot connect to data source '{}' ({}) as user '{}': {}", sourceName_,
                                    Destination(source, odbcSources), user, reason));
  }
  postgresServer_ = db_.driver()->dbmsType() == QSqlDriver::PostgreSQL;
  if (IsSqlite()) {
    // A write-ahead log, synced at its checkpoints rather than at every
    // commit: a registration is a transaction a document, and two syncs of
    // the rollback journal each cost more than the document's copy. Each
    // transaction stays atomic; a crash of the machine may lose the last
    // ones, never part of one. Where the file cannot switch (another login
    // holds it), it keeps its journal: only the cost differs.
    QSqlQuery(db_).exec("PRAGMA journal_mode=WAL");
    QSqlQuery(db_).exec("PRAGMA synchronous=NORMAL");
  }
}

SqlSession::~SqlSession() { Close(); }

Dbms SqlSession::DatabaseSystem() {
  if (!dbms_) {
    if (IsSqlite()) {
      dbms_ = Dbms::Sqlite;
    } else if (IsPostgresServer()) {
      dbms_ = Dbms::Postgres;
    } else {
      // Qt's ODBC driver names a few database systems by the driver's DBMS
      // name, SQLite not among them: a function that only SQLite has tells
      // it. The first call comes before the login's first write
      // transaction, where the probe's failure on another database leaves
      // nothing behind.
      QSqlQuery probe(db_);
      dbms_ = probe.exec("SELECT sqlite_version()") && probe.next() ? Dbms::Sqlite : Dbms::Other;
    }
  }
  return *dbms_;
}

void SqlSession::Close() {
  statements_.clear();
  keptStatements_ = 0;
  if (connectionName_.isEmpty()) return;
  db_.close();
  db_ = QSqlDatabase();  // the last handle must be gone before the name is removed
  QSqlDatabase::removeDatabase(connectionName_);
  connectionName_.clear();
}

void SqlSession::UseLockWait(std::shared_ptr<LockWait> wait) {
  lockWait_ = std::move(wait);
  lockWait_->Install(db_);
}

std::unique_ptr<QSqlQuery> SqlSession::NewStatement() {
  auto statement = std::make_unique<QSqlQuery>(db_);
  // PostgreSQL's row-by-row mode loses the rest of a result as soon as another
  // statement runs on the connection, and the wizard nests queries: there a
  // result is read whole, and handed out forward-only all the same.
  statement->setForwardOnly(!IsPostgres());
  statement->setNumericalPrecisionPolicy(QSql::HighPrecision);
  return statement;
}

PreparedQuery SqlSession::PreparedStatement(std::string_view sql) {
  if (const auto kept = statements_.find(sql); kept != statements_.end() && !kept->second.empty()) {
    PreparedQuery statement = std::move(kept->second.back());
    kept->second.pop_back();
    --keptStatements_;
    return statement;
  }
  PreparedQuery statement{NewStatement(), nullptr};
  if (!statement.query->prepare(FromBytes(sql))) throw DatabaseError(StatementError(statement.query->lastError(), sql));
  return statement;
}

void SqlSession::KeepStatement(std::string sql, PreparedQuery statement) {
  statement.query->finish();
  if (keptStatements_ >= kMaxKeptStatements) return;
  // The idle list of a text stays when it empties, so that taking and giving
  // back a statement allocates nothing; texts are kept up to the same limit.
  auto kept = statements_.find(sql);
  if (kept == statements_.end()) {
    if (statements_.size() >= kMaxKeptStatements) return;
    kept = statements_.emplace(std::move(sql), std::vector<PreparedQuery>()).first;
  }
  kept->second.push_back(std::move(statement));
  ++keptStatements_;
}

std::string SqlSession::StatementError(const QSqlError& error, std::string_view sql) {
  // One line, the driver's reason first: what a user acts on, then where.
  std::string reason = ErrorText(error);
  for (char& c : reason)
    if (c == '\r' || c == '\n') c = ' ';
  return fmt::format("{} (SQL statement on data source '{}': {})", reason, sourceName_, sql);
}

std::string SqlSession::ErrorText(const QSqlError& error) {
  // After any failure the login is not handed out again: a connection the
  // server has dropped shows as an ordinary statement error, and a fresh
  // login costs little next to a failure.
  broken_ = true;
  std::string text = error.text().trimmed().toStdString();
  if (text.empty()) text = "the driver gave no reason";
  for (const std::string& secret : secrets_) text = WithoutSecret(std::move(text), secret);
  return text;
}

}  // namespace velmora::sql
