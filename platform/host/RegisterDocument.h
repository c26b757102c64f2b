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

// The registrations of several saves in one write transaction, each document
// in a savepoint of its own, committed together: one lock and one commit for
// many documents, and the table's file paths read once (a save on its own
// reads them all to find a path registered in another case). A document
// that is refused, or whose rows fail, leaves the others of the batch as
// they are. The lock is held until the commit, so the caller commits soon.
// Where the database knows no savepoints each save is registered on its own.
class RegistrationBatch {
 public:
  explicit RegistrationBatch(DocumentStore& store);
  // Rolls back what was not committed.
  ~RegistrationBatch();
  RegistrationBatch(const RegistrationBatch&) = delete;
  RegistrationBatch& operator=(const RegistrationBatch&) = delete;

  bool IsOpen() const { return open_; }
  // As RegisterDocument, within the batch, which begins with the first.
  std::int64_t Register(const SavedDocument& document, std::vector<PendingLink>& pending);
  // Commits what the batch registered. Throws DatabaseError when the commit
  // fails: nothing of the batch is registered then, and pending is as it was
  // before the batch.
  void Commit(std::vector<PendingLink>& pending);
  void Rollback(std::vector<PendingLink>& pending) noexcept;

 private:
  DocumentStore& store_;
  bool open_ = false;
  bool savepointsTried_ = false;
  bool savepoints_ = false;
  std::vector<PendingLink> pendingBefore_;
};

}  // namespace velmora::host
