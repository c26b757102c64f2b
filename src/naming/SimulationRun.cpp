#include "naming/SimulationRun.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "naming/InContextChildren.h"
#include "naming/NewNames.h"
#include "naming/NewStructureTree.h"
#include "naming/ReferenceWalk.h"
#include "naming/ResultLists.h"
#include "pdm/DocumentQueries.h"
#include "pdm/DocumentRows.h"
#include "pdm/RunSnapshot.h"
#include "structure/ComponentFilter.h"
#include "structure/StructureReader.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

constexpr Colour kCyan{0, 255, 255};
constexpr Colour kGrey{128, 128, 128};

constexpr const char* kInfoTitle = "Duplcation info  :\r\n";
constexpr const char* kCopying = "Copying Assembly files ..... ";
constexpr const char* kCopyingEnd = "Copying Assembly files .... end  ";
constexpr const char* kChangingReferences = "Changing file references ..... ";
constexpr const char* kSimulation = "Simulation";

// The components whose new IDs are looked up in the database at once.
constexpr std::size_t kNewIdsAhead = 512;

// The candidates (the selection or the whole structure) split into KeptUids
// and FilteredUids.
void SplitCandidates(WizardContext& ctx) {
  const std::vector<std::string>& candidates =
      ctx.Settings.copyScope == CopyScope::SelectedComponents ? ctx.SelectionList : ctx.StructureUids.Items();
  std::vector<std::string> kept;
  std::vector<std::string> filtered;
  int keptCount = 0;
  ComponentTable& table = ctx.ComponentTable;
  SplitByFilter(ctx, candidates, kept, filtered, keptCount, &table.FilteredReasons);
  for (std::string& uid : kept) table.KeptUids.Append(std::move(uid));
  for (std::string& uid : filtered) table.FilteredUids.Append(std::move(uid));
  table.CandidateCount = table.KeptUids.size();
}

// The documents the kept components reference in context join them.
// False, with RunMessage set, for a child that is not registered.
bool AddInContextChildren(WizardContext& ctx, DatabaseConnection& run) {
  ComponentTable& table = ctx.ComponentTable;
  if (ctx.Settings.copyScope != CopyScope::SelectedComponents && table.FilteredUids.empty()) return true;
  if (!CollectInContextChildren(ctx, run)) return true;
  const std::string unregistered = FindUnregisteredInContextChild(table);
  if (unregistered != "0") {
    ctx.RunMessage = unregistered;
    return false;
  }
  for (std::size_t i = 0; i < table.InContextUids.size(); ++i) {
    const std::string uid = table.InContextUids[i];
    if (table.KeptUids.ContainsUid(uid)) continue;
    table.KeptUids.Append(uid);
    ctx.form.ListViewCld.AddRow(KeptOutRow(ctx, uid));
  }
  return true;
}

// Every kept component and its drawings get their new paths. False, with
// RunMessage set to the first failing check's message, when a component's
// checks fail; the components after it are still named and checked, so that
// one simulation tells every name that needs changing.
bool NameComponents(WizardContext& ctx, DatabaseConnection& run) {
  ComponentTable& table = ctx.ComponentTable;
  const UidSequence& kept = table.KeptUids;
  const std::size_t n = kept.size();
  const std::string affix = ctx.form.SuffixPrefix.Text();
  std::string failure;
  // Each kept component is planned once: no slack of a growing table on a
  // large structure.
  table.PlannedComponents.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (i % kNewIdsAhead == 0) {
      std::vector<std::string_view> ahead;
      for (std::size_t k = i; k < n && k < i + kNewIdsAhead; ++k) ahead.emplace_back(kept[k]);
      ReadNewIdsAhead(ctx, run, ahead, affix, ctx.Settings.namingMode, ctx.Settings.targetDirectories);
    }
    if (!failure.empty()) {
      // After the first failure the rest is only checked: the table and the
      // progress stay as that failure left them, and a check that cannot be
      // made ends the checking, not the failure the user is shown.
      try {
        PlanComponentCopy(ctx, run, kept[i], affix, ctx.Settings.namingMode, ctx.Settings.targetDirectories, true);
      } catch (const std::exception&) {
        break;
      }
      if (i >= table.CandidateCount) table.PlannedComponents.back().reason = RowReason::InContext;
      continue;
    }
    const std::string status =
        PlanComponentCopy(ctx, run, kept[i], affix, ctx.Settings.namingMode, ctx.Settings.targetDirectories);
    if (i >= table.CandidateCount) table.PlannedComponents.back().reason = RowReason::InContext;
    if (status != "0") {
      failure = status;
      continue;
    }
    ctx.form.AdvanceProgress(i, n);
  }
  if (!failure.empty()) {
    ctx.RunMessage = failure;
    return false;
  }
  // Two rows with one target would make the copy run overwrite its own
  // copy; two with one new ID would make the second registration fail after
  // every file was written.
  std::string repeated = FindRepeatedNewPath(ctx.ComponentTable);
  if (repeated == "0") repeated = FindRepeatedNewId(ctx.ComponentTable, ctx.physicalNames.fieldId, ctx.channel);
  if (repeated != "0") {
    table.WholePlanConflicts.push_back(repeated);
    ctx.RunMessage = repeated;
    return false;
  }
  return true;
}

void ShowFailure(WizardContext& ctx) {
  ctx.services.ui.Beep();
  ctx.form.ShowRunFailure(ctx.RunMessage);
  // Beside the first failure the report box shows, every row that needs a new name.
  for (const PlanConflict& conflict : PlanConflicts(ctx.ComponentTable)) {
    const std::string row = conflict.row == 0 ? "" : std::to_string(conflict.row);
    ctx.form.ListViewConflicts.AddRow(ListRow{row, "", "", {conflict.path, conflict.message}});
  }
}

void ShowSuccess(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  form.testcopy.SetBackColour(kCyan);
  form.DupAssembly.SetEnabled(true);
  form.DupAssembly.SetBackColour(colours::Green);
  form.ErrorBox.SetText(kInfoTitle + ctx.RunSummary);
  form.ErrorBox.SetForeColour(kGrey);
}

}  // namespace

bool RunSimulation(WizardContext& ctx, DatabaseConnection& run) {
  ComponentTable& table = ctx.ComponentTable;
  WizardForm& form = ctx.form;
  ResetComponentTable(table);
  form.SetProgress(0, kCopying);
  // The lists are emptied before the structure is read, not after: a read
  // that fails must not leave the rows of the last plan beside an empty table.
  ClearResultLists(ctx.form);
  ReadStructure(ctx, run, ctx.TopDocumentUid);
  SplitCandidates(ctx);
  if (!AddInContextChildren(ctx, run)) return false;
  // Every kept document's parents, read at once for the naming and the
  // reference walk that ask for them one document at a time.
  ReadDocumentParents(run, ctx.physicalNames, std::vector<std::string>(table.KeptUids.begin(), table.KeptUids.end()));
  if (!table.KeptUids.empty() && !NameComponents(ctx, run)) return false;
  form.SetProgress(0, kCopyingEnd);

  if (table.NewPaths.empty()) {
    ctx.RunMessage = "No documents copied because filtered or empty selection";
    form.SetProgress(0, std::string(kSimulation) + " terminated");
    return false;
  }
  // Every row passed its checks: the result list is the plan from here on,
  // and a large plan need not hold its rows' paths once more beside it.
  ReleasePlannedRows(table);
  AddComponentAndFilteredRows(ctx);
  ShowNewRootName(ctx);
  form.SetProgress(0, kChangingReferences);
  if (!CheckParentsDuplicated(ctx, run)) return false;
  AddDrawingRows(ctx);
  ctx.RunSummary = std::to_string(table.KeptUids.size()) + " components and " +
                   std::to_string(table.DrawingUids.size()) + " drawings will be duplicated ";
  form.SetProgress(100, std::string(kSimulation) + " completed");
  return true;
}

void testcopy_Click(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  const WizardSettings& settings = ctx.Settings;
  form.MultiPage2.SetValue(0);
  form.testcopy.SetBackColour(colours::Red);
  form.ErrorBox.SetText("");
  form.ListViewConflicts.ClearRows();

  if (settings.namingMode == NamingMode::Replace &&
      (settings.replaceText.empty() || settings.replaceWithText.empty())) {
    form.ShowRunFailure("Please set the replacement string values");
    form.MultiPage1.SetValue(2);
    return;
  }

  bool succeeded = false;
  // No control takes a click while the run goes, though a window repaints.
  form.BeginRun(RunKind::Simulation);
  try {
    const CommandChannel::RunAnswers answers(ctx.channel);  // the run writes nothing: ask each field once
    std::optional<DocumentRows::Run> rows;                  // and read each document's row once, the host's answers too
    if (ctx.services.documentRows != nullptr) rows.emplace(*ctx.services.documentRows);
    const std::unique_ptr<DatabaseConnection> run = OpenConnection(ctx.services.database, ctx.connection);
    RunSnapshot snapshot(*run);  // one read transaction, each statement read once
    succeeded = RunSimulation(ctx, snapshot);
    // The plan's rows are read and every field the new tree names is among
    // the channel's answers: the documents' rows go before the tree is
    // renamed, which is when a large plan holds the most.
    rows.reset();
    if (succeeded) UpdateNewStructureTree(ctx, snapshot);
    // The connection is closed when it goes out of scope, on every path.
  } catch (const std::exception& error) {
    // A failure of the platform in the middle of a run is the run's failure:
    // its reason is shown like any other, and the form stays usable.
    ctx.RunMessage = error.what();
    succeeded = false;
  }
  form.EndRun();
  if (succeeded) {
    ShowSuccess(ctx);
  } else {
    ShowFailure(ctx);
  }
}

}  // namespace velmora
