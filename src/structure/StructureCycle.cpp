/*
 * Turns the documents of a cycle into the exception's one-line text and keeps them for Members().
 * The repeated document must already be at both ends of the list, since CycleText adds nothing to
 * it.
 */
#include "structure/StructureCycle.h"

#include <fmt/format.h>

namespace velmora {

namespace {

std::string CycleText(const std::vector<CycleMember>& members) {
  std::string chain;
  for (const CycleMember& member : members) {
    if (!chain.empty()) chain += " contains ";
    chain += fmt::format("{} ({})", member.fileName, member.uid);
  }
  return fmt::format(
      "The assembly structure is circular: {}. The structure cannot be duplicated until the circular reference is "
      "removed.",
      chain);
}

}  // namespace

// The base class is initialised first, so CycleText reads members before they are moved into
// members_.
StructureCycle::StructureCycle(std::vector<CycleMember> members)
    : std::runtime_error(CycleText(members)), members_(std::move(members)) {}

}  // namespace velmora
