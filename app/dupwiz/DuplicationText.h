#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "DuplicationFacts.h"

namespace velmora::dupwiz {

// The facts of a duplication as a reader checks them: the copies (source ->
// copy), the registered copies with their new unique ID and ID, the copies
// not registered and why, what was opened, and the new top document.
void PrintDuplication(const DuplicationFacts& facts, const PhysicalNames& names, std::ostream& out);

// The same facts as the "duplication" member of "duplicate --json".
nlohmann::ordered_json DuplicationJson(const DuplicationFacts& facts);

}  // namespace velmora::dupwiz
