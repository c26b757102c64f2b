#pragma once

#include <string>
#include <vector>

namespace velmora {

// One copy a duplication made: the source it was copied from, the copy, and
// the source document's unique ID.
struct CopiedDocument {
  std::string sourcePath;
  std::string newPath;
  std::string sourceUid;
};

// A copy that was not registered, and why.
struct RegistrationFailure {
  std::string newPath;
  std::string reason;
};

// A parent-child link between two copies of a duplication: the parent's
// copy references the child's copy (a component or a drawing's view).
struct CopyLink {
  std::string parentPath;
  std::string childPath;
};

// What the last duplication did, for the user to see: the copies that stay on
// disk, the copies registered in the PDM (in registration order), those that
// were not, and the document opened at the end. Emptied when a duplication
// starts; a failed copy run leaves no copies.
struct DuplicationReport {
  std::vector<CopiedDocument> copies;
  std::vector<std::string> registered;
  std::vector<RegistrationFailure> notRegistered;
  // Every link between two copies that the reference replacement made, and
  // those of them whose parent was registered while the child was not: the
  // PDM holds the parent without its row to the child.
  std::vector<CopyLink> links;
  std::vector<CopyLink> linksNotWritten;
  std::string opened;
  // The copy run and the reference replacement succeeded, so the wizard ended.
  bool finished = false;
};

}  // namespace velmora
