#include "sql/SqliteDeclaredType.h"

#include <sqlite3.h>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

namespace velmora::sql {

std::optional<std::string> SqliteDeclaredType(const QSqlQuery& query, int column) {
  const QSqlResult* result = query.result();
  if (result == nullptr) return std::nullopt;
  const QVariant handle = result->handle();
  // The cast below is unchecked, so another driver's handle must be turned away here by its type
  // name.
  if (!handle.isValid() || std::string_view(handle.typeName()) != "sqlite3_stmt*") return std::nullopt;
  sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
  if (statement == nullptr) return std::nullopt;
  const char* declared = sqlite3_column_decltype(statement, column);
  if (declared == nullptr) return std::nullopt;
  // Copied because SQLite owns the text and frees it with the statement.
  return std::string(declared);
}

}  // namespace velmora::sql
