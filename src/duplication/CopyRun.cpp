#include "duplication/CopyRun.h"

#include <string>
#include <vector>

#include "duplication/CopyOneFile.h"
#include "duplication/CreatedFiles.h"
#include "duplication/PlanCreations.h"
#include "duplication/ReferenceReplacement.h"
#include "duplication/RegisterCopies.h"
#include "duplication/RunJournal.h"
#include "duplication/StopRequest.h"
#include "form/WizardForm.h"
#include "naming/CopyChecks.h"
#include "naming/NewNames.h"
#include "naming/ResultLists.h"
#include "pdm/RunSnapshot.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

constexpr const char* kCopyingFiles = "Copying files  ..... ";

// How many copies are made between two early syncs: the disk writes the
// copies made so far while the run makes the next ones.
constexpr std::size_t kCopiesBetweenSyncs = 64;

// Begins an early sync of what the run made since the last one: a sync
// writes the whole of each file system those lie on, so they are enough.
void BeginSyncSince(WizardContext& ctx, const CreatedFiles& created, std::size_t& synced) {
  ctx.services.files.BeginMakeDurable(created.Paths(synced));
  synced = created.Count();
}

// Row i (from 1) of n is done: the whole part of i / n x 100, computed in
// floating point in this order; the full bar is never shown.
void AdvanceCopyProgress(WizardForm& form, std::size_t i, std::size_t n) {
  form.AdvanceProgress(static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 100.0));
}

struct PlannedCopy {
  std::string sourcePath;
  std::string newPath;
  std::string uid;
};

PlannedCopy PlannedCopyOfRow(const ListView& list, std::size_t k) {
  return {SourcePathOfRow(list, k), list.Row(k).text, list.SubItem(k, 4)};
}

}  // namespace

bool CopyRun(WizardContext& ctx, DatabaseConnection& run, CreatedFiles& created) {
  WizardForm& form = ctx.form;
  ListView& list = form.ListViewSel;
  form.SetProgress(0, kCopyingFiles);
  const std::size_t n = list.RowCount();
  // A registration that could not write a single copy is known before the
  // first is made: it asks the database to write before the read snapshot.
  if (form.Register.Value()) {
    const std::string registration = CheckRegistration(ctx, run);
    if (registration != "0") {
      ctx.RunMessage = registration;
      return false;
    }
  }
  // The run writes nothing to the database: its checks and its reference
  // walk read one snapshot, each statement once.
  RunSnapshot snapshot(run);

  // Every row is checked before anything is copied, as the simulation checks
  // its plan, the rows the user edited included, so that a plan that cannot
  // be carried out whole leaves the vault as it was.
  std::string failure;
  std::vector<PlannedTarget> targets;
  targets.reserve(n);
  for (std::size_t k = 1; k <= n; ++k) {
    // The row keeps the path Windows makes of its text, which the copy is registered under.
    if (std::string normal = NormalNewPath(list.Row(k).text); normal != list.Row(k).text)
      list.SetRowText(k, std::move(normal));
    const PlannedCopy copy = PlannedCopyOfRow(list, k);
    std::string status = CheckNewCopy(ctx, snapshot, copy.newPath, copy.sourcePath);
    if (status == "0" && form.Register.Value()) status = CheckCarriedValues(ctx, snapshot, copy.uid, copy.sourcePath);
    if (status != "0") failure = status;  // the last failing row's message is the run's
    targets.push_back({copy.newPath, copy.uid});
  }
  if (failure.empty()) failure = FindRepeatedNewPath(targets);
  if (failure == "0") failure = FindRepeatedNewId(targets, ctx.physicalNames.fieldId, ctx.channel);
  if (failure != "0") {
    ctx.RunMessage = failure;
    return false;
  }

  // What the run will make is on disk before the first of it is made, so
  // that a run that dies part-way can be cleaned up at the next start.
  BeginJournal(ctx, PlanCreations(ctx.services.files, list));
  std::size_t synced = 0;  // what the run made until the last early sync
  for (std::size_t k = 1; k <= n; ++k) {
    if (StopRequested(ctx)) {
      ctx.RunMessage = kRunInterrupted;
      return false;
    }
    const PlannedCopy copy = PlannedCopyOfRow(list, k);
    const std::string status = CopyOneFile(ctx, copy.sourcePath, copy.newPath, copy.uid, created);
    if (status != "0") {
      // The run is undone whole, so the rows after this one are not copied.
      ctx.RunMessage = status;
      return false;
    }
    ctx.Duplication.copies.push_back({copy.sourcePath, copy.newPath, copy.uid});
    if (k % kCopiesBetweenSyncs == 0) BeginSyncSince(ctx, created, synced);
    AdvanceCopyProgress(form, k, n);
  }
  MarkJournal(ctx, JournalStep::References);
  // The disk writes the last copies while their references are replaced;
  // the copies are made durable, changes and all, once that is done.
  BeginSyncSince(ctx, created, synced);
  if (!ReplaceReferences(ctx, snapshot, false)) return false;
  // A stop asked during the replacement undoes the run as well.
  if (!StopRequested(ctx)) return true;
  ctx.RunMessage = kRunInterrupted;
  return false;
}

}  // namespace velmora
