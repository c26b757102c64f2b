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

// Returns name when it is a plain identifier; throws DatabaseError
// "<what> is not a valid table/field name: '<name>'" otherwise.
const std::string& RequireIdentifier(const std::string& name, std::string_view what);

// A unique ID text as the number it stands for ("+12" and "0012" are 12):
// decimal digits with an optional sign, within 32 bits; nothing for any other
// text.
std::optional<std::int32_t> UniqueIdValue(std::string_view text);

// Whether text is a document unique ID in the sense of UniqueIdValue.
inline bool IsUniqueIdNumber(std::string_view text) { return UniqueIdValue(text).has_value(); }

}  // namespace velmora
