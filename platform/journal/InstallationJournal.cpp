/*
 * Keeps the journal of a duplication run on disk, so that a later start can find a run that died
 * and undo what it left. Begin writes and syncs the whole plan before file_ takes the journal,
 * Mark appends a line for a step, and End records the end and removes the file. Between runs file_
 * is empty, and Mark and End then return at once. RecoverDeadRuns goes the other way: it takes the
 * journals whose lock is free, parses them and hands the unfinished ones to RecoverRun.
 */
#include "journal/InstallationJournal.h"

#include <fmt/format.h>

#include <algorithm>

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
  return record.registration
             ? "A duplication was interrupted while it registered its copies; what is registered stays:"
             : "A duplication was interrupted; what it had made is removed:";
}

}  // namespace

std::vector<RecoveredRun> RecoverDeadRuns(const fsys::path& folder, const fs::DriveMap& drives,
                                          const RegisteredUid& registered) {
  std::vector<RecoveredRun> reports;
  for (const fsys::path& path : JournalFiles(folder)) {
    try {
      // The object holds the lock until this turn of the loop ends, so no second process can
      // recover the same run meanwhile.
      std::optional<JournalFile> file = JournalFile::OpenAbandoned(path);
      if (!file) continue;  // its session is alive
      const JournalRecord record = ParseJournal(file->ReadAll());
      // A run that ended, or died before its plan was whole, made nothing to undo.
      if (!record.planned || record.ended) {
        file->Remove();
        continue;
      }
      const RecoveryOutcome outcome = RecoverRun(record, drives, registered);
      std::string report = Heading(record) + (outcome.report.empty() ? "" : "\r\n" + outcome.report);
      if (outcome.complete)
        file->Remove();
      else
        report += fmt::format("\r\nThe journal {} stays; the next start tries again.", path.string());
      reports.push_back({std::move(report), outcome.complete});
    } catch (const std::exception& failure) {
      // The failure is caught per journal, so one that is damaged stays in place and the rest are
      // still recovered.
      reports.push_back({fmt::format("The interrupted duplication of the journal {} could not be cleaned up: {}",
                                     path.string(), failure.what()),
                         false});
    }
  }
  return reports;
}

InstallationJournal::InstallationJournal(fsys::path folder, const fs::DriveMap& drives, RegisteredUid registered,
                                         KillSwitch& killSwitch)
    : folder_(std::move(folder)), drives_(drives), registered_(std::move(registered)), kill_(killSwitch) {}

void InstallationJournal::Begin(const std::vector<PlannedCreation>& plan) {
  // A run still open is ended first, which also removes its journal.
  if (file_) End();
  // Entering the phase restarts the count, so copy:1 kills before the journal file exists.
  kill_.Enter("copy");
  kill_.Pass();
  JournalFile file = JournalFile::Create(folder_);
  try {
    file.Append(PlanText(plan));
    // The folder is synced too: without its name on disk the plan could not be found after a power
    // loss.
    file.Sync(true);
  } catch (...) {
    file.Remove();
    throw;
  }
  // JournalFile has no move assignment, so it is built in place. A plan that failed to reach the
  // disk never gets here.
  file_.emplace(std::move(file));
}

void InstallationJournal::Mark(JournalStep step, std::string_view path) {
  if (!file_) return;
  const bool phase = step == JournalStep::References || step == JournalStep::Registration;
  // The phase is entered before Pass, so references:1 kills just before this line is written.
  if (step == JournalStep::References) kill_.Enter("references");
  if (step == JournalStep::Registration) kill_.Enter("registration");
  kill_.Pass();
  file_->Append(StepLine(step, path));
  // What comes before a phase is durable with it; nothing of the phase is
  // done before its line is.
  if (phase) file_->Sync();
}

void InstallationJournal::End() {
  if (!file_) return;
  // A kill here leaves a journal without its end line, which the next start treats as an
  // interrupted run.
  kill_.Pass();
  // Durable before the name goes, so that a journal which a power loss
  // brings back is known as a finished one.
  try {
    file_->Append(EndLine());
    file_->Sync();
  } catch (...) {
    // Removing the journal matters more than recording its end.
  }
  // Moved out first, so that file_ is empty even when Remove throws.
  JournalFile file = std::move(*file_);
  file_.reset();
  file.Remove();
}

std::vector<std::string> InstallationJournal::RecoverDeadRuns() {
  std::vector<std::string> reports;
  // The qualified name picks the free function, not this method.
  for (RecoveredRun& run : journal::RecoverDeadRuns(folder_, drives_, registered_))
    reports.push_back(std::move(run.report));
  return reports;
}

}  // namespace velmora::journal
