#pragma once

#include <string>
#include <vector>

#include "wizard/DuplicationReport.h"
#include "wizard/WizardContext.h"

namespace velmora::cad {
class LocalCadApplication;
}

namespace velmora::dupwiz {

// A copy the PDM registered: its path, and the unique ID and ID of the new
// document row found under that path.
struct RegisteredCopy {
  std::string path;
  std::string uniqueId;
  std::string id;
};

// What a press of "Duplicate Document" did, as a user checks it: the copies
// on disk, the new document rows, the copies that were not registered and
// why, and the document the CAD application has open at the end.
struct DuplicationFacts {
  // The copy run and the reference replacement succeeded: the wizard ended.
  bool finished = false;
  std::vector<CopiedDocument> copies;
  std::vector<RegisteredCopy> registered;  // in registration order
  std::vector<RegistrationFailure> notRegistered;
  // Those of notRegistered the handler counted as registered, though no
  // document row has their path: the user has not been told of them yet.
  std::vector<RegistrationFailure> unconfirmed;
  // Links between two copies whose parent was registered without the row to the child.
  std::vector<CopyLink> linksNotWritten;
  // "Open Document" was ticked at the press, and what was opened ("" none).
  bool openAsked = false;
  std::string opened;
  // The documents the CAD application has open at the end, as it lists them.
  std::vector<std::string> openDocuments;
  // Why the opening asked for did not happen; "" when it did or none was asked.
  std::string notOpened;
  // The copy of the top document (the first row of the plan) and its row.
  std::string topCopy;
  RegisteredCopy topRegistered;

  // Every copy that was asked to be registered and opened is, with its rows.
  bool Complete() const { return finished && notRegistered.empty() && linksNotWritten.empty() && notOpened.empty(); }
};

// The copy of the top document: the first row of the plan, "" for none.
std::string PlannedTopCopy(const WizardForm& form);

// The facts after a press of "Duplicate Document": the report the handler
// left, each registered copy looked up in the database by its directory and
// file name (a copy with no row there counts as not registered), and the
// opened document checked with the CAD application. openAsked: whether
// "Open Document" was ticked when the button was pressed.
DuplicationFacts CollectDuplicationFacts(WizardContext& ctx, const cad::LocalCadApplication& cad, bool openAsked,
                                         const std::string& topCopy);

}  // namespace velmora::dupwiz
