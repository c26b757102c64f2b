/*
 * Sorts column types into Numeric or Text, from a Qt meta type or from words found anywhere in a
 * declared type, where the first match wins.
 */
#include "sql/ColumnKinds.h"

#include <string>

#include "text/UpperCaseKey.h"

namespace velmora::sql {

ColumnKind KindOfMetaType(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return ColumnKind::Numeric;
    // Also takes an invalid or unlisted type.
    default: return ColumnKind::Text;
  }
}

ColumnKind KindOfDeclaredType(std::string_view declaredType) {
  const std::string upper = UpperCaseKey(declaredType);
  const auto has = [&upper](std::string_view part) { return upper.find(part) != std::string::npos; };
  // Must stay first: "CHARINT" holds CHAR too, yet is Numeric.
  if (has("INT")) return ColumnKind::Numeric;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return ColumnKind::Text;
  if (upper.empty() || has("BLOB")) return ColumnKind::Text;
  if (has("REAL") || has("FLOA") || has("DOUB")) return ColumnKind::Numeric;
  // Without this test "DATETIME" would match nothing and end as Numeric below.
  if (has("DATE") || has("TIME")) return ColumnKind::Text;
  return ColumnKind::Numeric;  // NUMERIC, DECIMAL(p,s), BOOLEAN, ...
}

}  // namespace velmora::sql
