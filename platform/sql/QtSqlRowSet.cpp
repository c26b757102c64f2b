#include "sql/QtSqlRowSet.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include "sql/ColumnKinds.h"
#include "sql/SqlText.h"
#include "sql/SqliteDeclaredType.h"

namespace velmora::sql {

namespace {

// The columns of an executed statement's result.
std::shared_ptr<const ResultColumns> ReadColumns(const SqlSession& session, const QSqlQuery& query,
                                                 const QSqlRecord& record) {
  auto result = std::make_shared<ResultColumns>();
  result->columns.reserve(static_cast<std::size_t>(record.count()));
  for (int i = 0; i < record.count(); ++i) {
    QString name = record.fieldName(i);
    // PostgreSQL folds unquoted names to lower case where SQL folds them to
    // upper case; a name it gives all in lower case is reported in the
    // standard's form, so that names from the message files compare equal.
    if (session.IsPostgresServer() && name == name.toLower()) name = name.toUpper();
    Column column{ToBytes(name), KindOfMetaType(record.field(i).metaType())};
    if (session.IsSqlite()) {
      if (const auto declared = SqliteDeclaredType(query, i)) column.kind = KindOfDeclaredType(*declared);
    }
    result->driverNames.push_back(record.fieldName(i));
    result->foldedNames.push_back(result->driverNames.back().toCaseFolded());
    result->columns.push_back(std::move(column));
  }
  return result;
}

bool SameNames(const ResultColumns& known, const QSqlRecord& record) {
  if (known.driverNames.size() != static_cast<std::size_t>(record.count())) return false;
  for (int i = 0; i < record.count(); ++i)
    if (known.driverNames[static_cast<std::size_t>(i)] != record.fieldName(i)) return false;
  return true;
}

const std::shared_ptr<const ResultColumns> kNoColumns = std::make_shared<const ResultColumns>();

}  // namespace

QtSqlRowSet::QtSqlRowSet(std::shared_ptr<SqlSession> session, PreparedQuery statement, std::string keepAs)
    : session_(std::move(session)),
      query_(std::move(statement.query)),
      keepAs_(std::move(keepAs)),
      columns_(std::move(statement.columns)) {
  if (!query_->isSelect()) {
    columns_ = kNoColumns;
    Release();  // an INSERT or a DDL statement: no rows, nothing to hold
    return;
  }
  // A kept statement's result has the columns of its last one unless the
  // schema changed what its text selects: a column added, dropped or renamed
  // shows in the driver's names (a column's type changes only with its name
  // or its place).
  const QSqlRecord record = query_->record();
  if (!columns_ || !SameNames(*columns_, record)) columns_ = ReadColumns(*session_, *query_, record);
}

QtSqlRowSet::~QtSqlRowSet() { Release(); }

void QtSqlRowSet::Release() {
  onRow_ = false;
  if (!query_) return;
  if (keepAs_.empty()) {
    query_.reset();
  } else {
    session_->KeepStatement(std::move(keepAs_), {std::move(query_), columns_});
  }
}

bool QtSqlRowSet::Next() {
  if (!query_) return false;
  if (query_->next()) {
    onRow_ = true;
    return true;
  }
  const QSqlError error = query_->lastError();
  if (error.isValid()) {
    // A failure while the rows stream in (a lost connection, a server error).
    const std::string sql = ToBytes(query_->lastQuery());
    query_.reset();
    onRow_ = false;
    throw DatabaseError(session_->StatementError(error, sql));
  }
  Release();
  return false;
}

std::string QtSqlRowSet::Value(std::size_t column) const {
  if (!onRow_ || column >= columns_->columns.size()) return {};
  return ValueText(query_->value(static_cast<int>(column)));
}

std::string QtSqlRowSet::Value(std::string_view columnName) const {
  const QString folded = FromBytes(columnName).toCaseFolded();
  const std::vector<QString>& names = columns_->foldedNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == folded) return Value(i);
  }
  return {};
}

}  // namespace velmora::sql
