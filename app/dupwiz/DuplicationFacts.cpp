#include "DuplicationFacts.h"

#include "cad/LocalCadApplication.h"
#include "naming/SourceFiles.h"
#include "pdm/DocumentQueries.h"
#include "text/UpperCaseKey.h"

namespace velmora::dupwiz {
namespace {

RegisteredCopy LookUpCopy(WizardContext& ctx, const std::string& path) {
  RegisteredCopy copy{path, FindUidByPath(ctx, path), ""};
  if (!copy.uniqueId.empty()) {
    const PhysicalNames& names = ctx.physicalNames;
    LookupFieldValue(ctx.services.database, ctx.connection, names.documentTable, names.fieldId,
                     names.fieldUniqueId, copy.uniqueId, copy.id);
  }
  return copy;
}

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
  facts.topCopy = topCopy;
  for (const std::string& path : report.registered) {
    RegisteredCopy copy;
    std::string problem;
    try {
      copy = LookUpCopy(ctx, path);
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
