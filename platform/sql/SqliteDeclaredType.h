#pragma once

#include <optional>
#include <string>

class QSqlQuery;

namespace velmora::sql {

// The declared type of a result column of an SQLite statement ("BIGINT",
// "DECIMAL(10,2)"), or nothing for an expression. Qt reports only a few SQLite
// type names as numbers, so the column kinds are decided from this text.
std::optional<std::string> SqliteDeclaredType(const QSqlQuery& query, int column);

}  // namespace velmora::sql
