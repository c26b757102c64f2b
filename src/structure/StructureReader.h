#pragma once

#include <string>

namespace velmora {

class DatabaseConnection;
struct WizardContext;

// Reads the structure of the top document from the parent-child table into
// AsmTree and AsmTree1 (the same nodes under the same numbers; the root of
// AsmTree has no tag) and into ctx.StructureUids, on the run's connection.
// The walk is depth-first pre-order with siblings by ascending ID; a
// sub-assembly is shown under every parent but listed once. Documents without
// a row, and components of kind "G", are left out with their components.
// Throws StructureCycle when a document contains itself, DatabaseError for a
// physical name that is no plain identifier or a failing statement.
void ReadStructure(WizardContext& ctx, DatabaseConnection& run, const std::string& topUid);

}  // namespace velmora
