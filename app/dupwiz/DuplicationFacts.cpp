#include "DuplicationFacts.h"

#include <memory>

#include "cad/LocalCadApplication.h"
#include "form/WizardForm.h"
#include "naming/SourceFiles.h"
#include "pdm/DocumentQueries.h"
#include "pdm/RunSnapshot.h"
#include "text/UpperCaseKey.h"

namespace velmora::dupwiz {
namespace {

// The report's look-ups share one connection and read one snapshot of the
// database, whose table columns are read once. A failed look-up gives up that
// snapshot and its connection, so that the next copy is looked up afresh as if
// it were the first: PostgreSQL refuses every further statement of a
// transaction in which one failed, and a session that failed is not handed
// out again.
class CopyLookups {
 public:
  explicit CopyLookups(WizardContext& ctx) : ctx_(ctx) {}

  RegisteredCopy LookUp(const std::string& path) {
    try {
      DatabaseConnection& run = Read();
      RegisteredCopy copy{path, FindUidByPath(ctx_.physicalNames, run, path), ""};
      if (!copy.uniqueId.empty()) {
        const PhysicalNames& names = ctx_.physicalNames;
        LookupFieldValue(run, names.documentTable, names.fieldId, names.fieldUniqueId, copy.uniqueId, copy.id);
      }
      return copy;
    } catch (...) {
      snapshot_.reset();
      connection_.reset();
      throw;
    }
  }

 private:
  DatabaseConnection& Read() {
    if (!connection_) connection_ = OpenConnection(ctx_.services.database, ctx_.connection);
    if (!snapshot_) snapshot_ = std::make_unique<RunSnapshot>(*connection_);
    return *snapshot_;
  }

  WizardContext& ctx_;
  std::unique_ptr<DatabaseConnection> connection_;
  std::unique_ptr<RunSnapshot> snapshot_;  // ends before its connection
};

}  // namespace

std::string PlannedTopCopy(const WizardForm& form) {
  return form.ListViewSel.RowCount() > 0 ? form.ListViewSel.Row(1).text : "";
}

DuplicationFacts CollectDuplicationFacts(WizardContext& ctx, const cad::LocalCadApplication& cad, bool openAsked,
                                         const std::string& topCopy) {
  const DuplicationReport& report = ctx.Duplication;
  DuplicationFacts facts;
  facts.finished = report.finished;
  facts.copies = report.copies;
  facts.notRegistered = report.notRegistered;
  facts.linksNotWritten = report.linksNotWritten;
  facts.topCopy = topCopy;
  CopyLookups lookups(ctx);
  for (const std::string& path : report.registered) {
    RegisteredCopy copy;
    std::string problem;
    try {
      copy = lookups.LookUp(path);
      // A save that registered nothing must not pass for a registration.
      if (copy.uniqueId.empty()) problem = "no document is registered under this path after its save";
    } catch (const DatabaseError& error) {
      // The duplication is done: its account is still given, this copy unconfirmed.
      problem = std::string("its registration cannot be confirmed: ") + error.what();
    }
    if (!problem.empty()) {
      facts.unconfirmed.push_back({path, problem});
      facts.notRegistered.push_back(facts.unconfirmed.back());
      continue;
    }
    if (EqualsIgnoreCase(path, topCopy)) facts.topRegistered = copy;
    facts.registered.push_back(std::move(copy));
  }
  if (!facts.finished) return facts;
  facts.openAsked = openAsked;
  facts.opened = report.opened;
  facts.openDocuments = cad.OpenDocumentPaths();
  if (!openAsked) return facts;
  // The CAD application has told the user why an open failed.
  if (facts.opened.empty()) {
    facts.notOpened = "the new top document " + topCopy + " was not opened";
  } else if (!cad.IsOpen(facts.opened)) {
    facts.notOpened = "the CAD application has no document " + facts.opened + " open";
  }
  return facts;
}

}  // namespace velmora::dupwiz
