#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/DocumentFile.h"
#include "host/DocumentStore.h"
#include "host/ScriptFile.h"

namespace velmora::host {

// A document saved through the CAD application while no-input save mode is on.
struct SavedDocument {
  std::string path;                       // Windows path, as the CAD application names it
  std::vector<cad::Reference> references; // the saved file's reference table
  ScriptFile script;                      // what the wizard wrote for it
  std::string user;                       // the PDM user, its creator
  bool shortExtensionsOff = false;        // PRT, ASM and DRW do not count as documents
};

// Registers the document in one transaction: its document row with a new
// unique ID, and one parent-child row for every component and every view
// reference. Returns the new unique ID. Throws
// RegistrationRefused, with nothing written, for an unknown field, an ID that
// a document of the same kind (or a project) carries already, or a reference
// to an unregistered document;
// DatabaseError when the database fails (rolled back).
std::int64_t RegisterDocument(DocumentStore& store, const SavedDocument& document);

}  // namespace velmora::host
