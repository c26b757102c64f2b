#include "sql/QtSqlRowSet.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include "sql/ColumnKinds.h"
#include "sql/SqlText.h"
#include "sql/SqliteDeclaredType.h"

namespace velmora::sql {

QtSqlRowSet::QtSqlRowSet(std::shared_ptr<SqlSession> session, std::unique_ptr<QSqlQuery> query, std::string keepAs)
    : session_(std::move(session)), query_(std::move(query)), keepAs_(std::move(keepAs)) {
  if (!query_->isSelect()) {
    Release();  // an INSERT or a DDL statement: no rows, nothing to hold
    return;
  }
  const QSqlRecord record = query_->record();
  columns_.reserve(static_cast<std::size_t>(record.count()));
  for (int i = 0; i < record.count(); ++i) {
    QString name = record.fieldName(i);
    // PostgreSQL folds unquoted names to lower case where SQL folds them to
    // upper case; a name it gives all in lower case is reported in the
    // standard's form, so that names from the message files compare equal.
    if (session_->IsPostgresServer() && name == name.toLower()) name = name.toUpper();
    Column column{ToBytes(name), KindOfMetaType(record.field(i).metaType())};
    if (session_->IsSqlite()) {
      if (const auto declared = SqliteDeclaredType(*query_, i)) column.kind = KindOfDeclaredType(*declared);
    }
    foldedNames_.push_back(record.fieldName(i).toCaseFolded());
    columns_.push_back(std::move(column));
  }
}

QtSqlRowSet::~QtSqlRowSet() { Release(); }

void QtSqlRowSet::Release() {
  onRow_ = false;
  if (!query_) return;
  if (keepAs_.empty()) {
    query_.reset();
  } else {
    session_->KeepStatement(std::move(keepAs_), std::move(query_));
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
  if (!onRow_ || column >= columns_.size()) return {};
  return ValueText(query_->value(static_cast<int>(column)));
}

std::string QtSqlRowSet::Value(std::string_view columnName) const {
  const QString folded = FromBytes(columnName).toCaseFolded();
  for (std::size_t i = 0; i < foldedNames_.size(); ++i) {
    if (foldedNames_[i] == folded) return Value(i);
  }
  return {};
}

}  // namespace velmora::sql
