#pragma once

#include <cstddef>
#include <string>

namespace velmora {

class DatabaseConnection;
struct PhysicalNames;
struct WizardContext;

// The columns ReadDocumentRecord reads from the document table.
struct DocumentRecord {
  std::string id;
  std::string description;
  std::string material;
  std::string kind;  // NAME_FIELD_T: "A", "P", "D", "G", or "0" for a project
  std::string configuration;
  std::string fileName;
  std::string fileDirectory;
};

// Reads the structure of the top document from the parent-child table into
// AsmTree and AsmTree1 (the same nodes under the same numbers; the root of
// AsmTree has no tag) and into ctx.StructureUids, on the run's connection.
// The walk is depth-first pre-order with siblings by ascending ID; a
// sub-assembly is shown under every parent but listed once. Documents without
// a row, and components of kind "G", are left out with their components.
// Throws StructureCycle when a document contains itself, DatabaseError for a
// physical name that is no plain identifier or a failing statement.
void ReadStructure(WizardContext& ctx, DatabaseConnection& run, const std::string& topUid);

// Shows the document uid under node parentIndex (no node for the top
// document) and walks its components. ReadStructure calls it for the root;
// the trees and StructureUids must already hold the root.
void WalkStructure(WizardContext& ctx, DatabaseConnection& run, const std::string& uid, std::size_t parentIndex);

// Whether the document table has a row for uid; record gets the row (the last
// one when several match). A uid that is not a unique ID number names no
// document and reaches no statement.
bool ReadDocumentRecord(DatabaseConnection& run, const PhysicalNames& names, const std::string& uid,
                        DocumentRecord& record);

}  // namespace velmora
