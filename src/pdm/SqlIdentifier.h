#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Table and field names come from the installation's message files; only plain
// identifiers (letters, digits and "_", not starting with a digit) are written
// into a statement.
bool IsPlainIdentifier(std::string_view name);

// A table name: a plain identifier, or a schema and a table, each a plain
// identifier, joined by one "." ("main.DOCUMENTS"). Every part is plain, so
// none needs quoting in a statement.
bool IsTableName(std::string_view name);

// Returns name when it is a plain identifier; throws DatabaseError
// "<what> is not a valid table/field name: '<name>'" otherwise.
const std::string& RequireIdentifier(const std::string& name, std::string_view what);

// Returns name when it is a table name in the sense of IsTableName; throws
// the same DatabaseError as RequireIdentifier otherwise.
const std::string& RequireTableName(const std::string& name, std::string_view what);

// A unique ID text as the number it stands for ("+12", "0012" and " 12 " are
// 12): decimal digits with an optional sign, within 32 bits, blanks around
// them allowed; nothing for any other text. This is the one rule for what a
// unique ID is.
std::optional<std::int32_t> UniqueIdValue(std::string_view text);

// Whether text is a document unique ID in the sense of UniqueIdValue.
inline bool IsUniqueIdNumber(std::string_view text) { return UniqueIdValue(text).has_value(); }

// The form a unique ID is kept in wherever it enters the wizard (the
// selection, a host answer, a row): the decimal digits of its number, so
// that "01000", "+1000" and " 1000 " are the tag "1000" that every list and
// comparison finds; any other text as it is.
std::string CanonicalUniqueId(std::string_view text);

}  // namespace velmora
