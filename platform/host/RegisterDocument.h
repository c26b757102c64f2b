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
  std::string path;                        // Windows path, as the CAD application names it
  std::vector<cad::Reference> references;  // the saved file's reference table
  ScriptFile script;                       // what the wizard wrote for it
  std::string user;                        // the PDM user, its creator
  bool shortExtensionsOff = false;         // PRT, ASM and DRW do not count as documents
};

// A parent-child row that waits for its child: the parent was registered
// while the document it references was not yet.
struct PendingLink {
  std::int64_t parent = 0;
  std::string childKey;  // the referenced path in upper case
  int index = 1;
};

// Registers the document in one transaction: its document row with a new
// unique ID, and one parent-child row for every component and every view
// reference. A reference to a document that is not registered yet waits in
// pending: a sub-assembly used under several parents may be saved after one
// of them. The rows that waited for this document are written with it.
// Returns the new unique ID. Throws RegistrationRefused, with nothing
// written, for an unknown field or an ID that a document of the same kind (or
// a project) carries already; DatabaseError when the database fails (rolled
// back, pending as it was).
std::int64_t RegisterDocument(DocumentStore& store, const SavedDocument& document, std::vector<PendingLink>& pending);

}  // namespace velmora::host
