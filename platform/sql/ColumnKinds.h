#pragma once

#include <string_view>

#include <QMetaType>

#include "pdm/Database.h"

namespace velmora::sql {

// Numbers (integers of every width, floating point, booleans) are Numeric;
// strings, dates, times and byte strings are Text.
ColumnKind KindOfMetaType(QMetaType type);

// The kind of an SQLite column from its declared type, by SQLite's own affinity
// rules, except that dates and times are Text and a column with no declared
// type or a BLOB is Text.
ColumnKind KindOfDeclaredType(std::string_view declaredType);

}  // namespace velmora::sql
