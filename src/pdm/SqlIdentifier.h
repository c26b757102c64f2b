#pragma once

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

// A document unique ID: decimal digits with an optional sign, within 32 bits.
bool IsUniqueIdNumber(std::string_view text);

}  // namespace velmora
