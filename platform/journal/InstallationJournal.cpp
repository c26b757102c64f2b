#include "journal/InstallationJournal.h"

#include <fmt/format.h>

#include <algorithm>

#include "fs/DriveResolver.h"
#include "fs/OwnedFiles.h"
#include "journal/HostName.h"
#include "journal/RunFolder.h"

namespace velmora::journal {

namespace fsys = std::filesystem;

fsys::path JournalFolder(const fsys::path& installation) { return installation / "journal"; }

namespace {

// A folder that is missing or cannot be read gives an empty list, not an exception. Sorting fixes
// the order of the reports, since a directory is listed in no particular order.
std::vector<fsys::path> JournalFiles(const fsys::path& folder) {
  std::vector<fsys::path> files;
  std::error_code error;
  for (fsys::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".journal") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Heading(const JournalRecord& record) {
  return record.registration ? "A duplication was interrupted while it registered its copies; what is registered stays:"
                             : "A duplication was interrupted; what it had made is removed:";
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

std::string Counts(const RecoveryOutcome& outcome) {
  std::string text = fmt::format("{} and {} removed", Counted(outcome.removedFiles, "file", "files"),
                                 Counted(outcome.removedDirectories, "directory", "directories"));
  if (outcome.left > 0)
    text += fmt::format("; {} at its planned paths left (the list says why)",
                        Counted(outcome.left, "file or directory", "files or directories"));
  return text + ".";
}

// Whether an undo that died had deleted its run's rows: its journal says so,
// or no copy it records as registered has a row any more (the rows go in one
// transaction: all of them or none).
bool RowsDeleted(const JournalRecord& record, const RegisteredUid& registered) {
  if (record.committed) return true;
  return std::none_of(record.registered.begin(), record.registered.end(),
                      [&](const std::string& path) { return registered(path).has_value(); });
}

// An undo that died is completed once its rows are gone, and forgotten
// before: the run is then either undone whole or as it was.
RecoveredRun RecoverUndo(const JournalRecord& record, JournalFile& file, const fsys::path& folder,
                         const fs::DriveMap& drives, const RegisteredUid& registered,
                         const RecoveryProgress& progress) {
  if (!RowsDeleted(record, registered)) {
    file.Remove();
    return {fmt::format("The undo of run {} was interrupted before it changed anything; the run stays as it was.",
                        record.undoOf),
            "", true};
  }
  const RecoveryOutcome outcome = RecoverRun(record, drives, registered, progress);
  std::string text = fmt::format("The undo of run {} was interrupted after its rows were deleted; it is completed: {}",
                                 record.undoOf, Counts(outcome));
  if (outcome.complete) {
    MarkUndone(RunFolder(folder.parent_path()), record.undoOf);
    file.Remove();
  } else {
    text += fmt::format("\r\nThe journal {} stays; the next start tries again.", file.Path().string());
  }
  return {std::move(text), outcome.report, outcome.complete};
}

}  // namespace

std::vector<RecoveredRun> RecoverDeadRuns(const fsys::path& folder, const fs::DriveMap& drives,
                                          const RegisteredUid& registered, const RecoveryProgress& progress) {
  std::vector<RecoveredRun> reports;
  std::optional<std::string> host;
  for (const fsys::path& path : JournalFiles(folder)) {
    try {
      if (!host) host = HostName();
      std::optional<JournalFile> file = JournalFile::OpenAbandoned(path);
      if (!file) continue;  // its session is alive
      const JournalRecord record = ParseJournal(file->ReadAll());
      // The lock of a session on another host does not reach this one: its
      // run may be alive.
      if (!record.host.empty() && record.host != *host) {
        reports.push_back({fmt::format("The journal {} is of a duplication on the host {}; only that host cleans "
                                       "it up, so it is left as it is.",
                                       path.string(), record.host),
                           "", false});
        continue;
      }
      // A run that ended, or died before its plan was whole, made nothing to undo.
      if (!record.planned || record.ended) {
        file->Remove();
        continue;
      }
      if (record.undoOf != 0) {
        reports.push_back(RecoverUndo(record, *file, folder, drives, registered, progress));
        continue;
      }
      const RecoveryOutcome outcome = RecoverRun(record, drives, registered, progress);
      std::string text = Heading(record) + " " + Counts(outcome);
      if (outcome.complete) file->Remove();
      else text += fmt::format("\r\nThe journal {} stays; the next start tries again.", path.string());
      reports.push_back({std::move(text), outcome.report, outcome.complete});
    } catch (const std::exception& failure) {
      reports.push_back({fmt::format("The interrupted duplication of the journal {} could not be cleaned up: {}",
                                     path.string(), failure.what()),
                         "", false});
    }
  }
  return reports;
}

InstallationJournal::InstallationJournal(fsys::path folder, const fs::DriveMap& drives, RegisteredUid registered,
                                         KillSwitch& killSwitch)
    : folder_(std::move(folder)), drives_(drives), registered_(std::move(registered)), kill_(killSwitch) {}

void InstallationJournal::Begin(const std::vector<PlannedCreation>& plan) {
  if (file_) End();
  kill_.Enter("copy");
  kill_.Pass();
  const std::string host = HostName();
  JournalFile file = JournalFile::Create(folder_);
  try {
    file.Append(PlanText(plan, host));
    kill_.BeforeSync();
    file.Sync(true);
  } catch (...) {
    file.Remove();
    throw;
  }
  file_.emplace(std::move(file));
}

void InstallationJournal::Mark(JournalStep step, std::string_view path, const FileIdentity& identity) {
  if (!file_) return;
  const bool phase = step == JournalStep::References || step == JournalStep::Registration;
  if (step == JournalStep::References) kill_.Enter("references");
  if (step == JournalStep::Registration) kill_.Enter("registration");
  // An object's record is written inside the file operation that makes it,
  // between its making and its name: no kill point lies there.
  if (step != JournalStep::Made) kill_.Pass();
  file_->Append(StepLine(step, path, identity));
  // What comes before a phase is durable with it; nothing of the phase is
  // done before its line is.
  if (phase) {
    kill_.BeforeSync();
    file_->Sync();
  }
}

void InstallationJournal::Finished(const FinishedDuplication& run) {
  if (!file_) return;
  const JournalRecord journal = ParseJournal(file_->ReadAll());
  RunRecord record;
  record.user = run.user;
  record.when = UtcNow();
  record.host = HostName();
  record.sourceTop = run.sourceTop;
  record.newTop = run.newTop;
  // A level in another case is looked for in one listing of its parent.
  const fs::DriveResolver resolver(drives_);
  for (const PlannedCreation& entry : journal.plan) {
    const auto made = journal.made.find(entry.path);
    if (made == journal.made.end()) continue;
    const std::optional<FileIdentity> now = fs::IdentityAt(resolver, entry.path);
    if (!now) continue;
    const auto uid = run.uniqueIds.find(entry.path);
    const bool registered = uid != run.uniqueIds.end() && !entry.source.empty();
    if (!registered && !made->second.SameObject(*now)) continue;
    record.objects.push_back({entry.path, entry.source, *now, registered ? uid->second : ""});
  }
  AddRun(RunFolder(folder_.parent_path()), record);
}

void InstallationJournal::End() {
  if (!file_) return;
  kill_.Pass();
  // Durable before the name goes, so that a journal which a power loss
  // brings back is known as a finished one.
  try {
    file_->Append(EndLine());
    kill_.BeforeSync();
    file_->Sync();
  } catch (...) {
    // Removing the journal matters more than recording its end.
  }
  JournalFile file = std::move(*file_);
  file_.reset();
  file.Remove();
}

std::vector<RecoveryNotice> InstallationJournal::RecoverDeadRuns() {
  std::vector<RecoveryNotice> notices;
  for (RecoveredRun& run : journal::RecoverDeadRuns(folder_, drives_, registered_, progress_))
    notices.push_back({std::move(run.text), std::move(run.details)});
  return notices;
}

}  // namespace velmora::journal
