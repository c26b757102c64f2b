/*
 * Undoes a finished run in two stages: its database rows first, in one write transaction, then its
 * files and directories. CheckFiles and CheckRows add to one list of obstacles, and the rows are
 * deleted just when that list is empty, so a refused undo tells about files and rows together. The
 * journal is written before the deletion and gets its committed line after it. The file stage then
 * works from that journal through journal::RecoverRun, and the run is marked undone and the
 * journal removed when nothing is left over.
 */
#include "host/UndoRun.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <set>

#include "files/PathParts.h"
#include "fs/DriveMap.h"
#include "fs/OwnedFiles.h"
#include "host/DocumentStore.h"
#include "host/OpenDocumentsFile.h"
#include "host/RecoverDuplications.h"
#include "host/SessionFolder.h"
#include "install/NetworkStorage.h"
#include "install/Schema.h"
#include "journal/HostName.h"
#include "journal/InstallationJournal.h"
#include "journal/JournalFile.h"
#include "journal/KillSwitch.h"
#include "journal/RecoverRun.h"
#include "journal/RunFolder.h"
#include "sql/QtSqlDatabase.h"
#include "text/UpperCaseKey.h"

namespace velmora::host {

namespace {

namespace fsys = std::filesystem;
namespace schema = install::schema;

// The whole text has to be a number in range: "12" gives 12, while "12a", " 12" and an empty text
// give nullopt.
std::optional<std::int64_t> UidNumber(const std::string& text) {
  std::int64_t uid = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), uid);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return uid;
}

// The copies that are no longer as the run left them, or are open.
void CheckFiles(const install::InstallationConfig& config, const fs::DriveMap& drives, const journal::RunRecord& run,
                std::vector<UndoObstacle>& obstacles) {
  // Keyed by the upper-case path, so that the lookup below ignores case. A document open in two
  // sessions keeps the first one found, which is the one the message names.
  std::map<std::string, fsys::path> open;
  for (const OpenDocument& document : OpenInLiveSessions(SessionFolder::Places(config.tempFolder), config.root))
    open.emplace(UpperCaseKey(document.path), document.session);
  for (const journal::RunObject& object : run.objects) {
    if (object.Directory()) continue;
    try {
      const std::optional<FileIdentity> now = fs::IdentityAt(drives, object.path);
      if (!now) obstacles.push_back({object.path, "it is no longer there"});
      else if (!now->SameObject(object.identity))
        obstacles.push_back({object.path, "another file has taken its place since the run"});
      else if (!now->Unchanged(object.identity))
        obstacles.push_back({object.path, "it was changed since the run (its size or modification time)"});
    } catch (const std::exception& failure) {
      // A file that cannot be examined counts as an obstacle instead of ending the check, so the
      // remaining copies are still looked at.
      obstacles.push_back({object.path, fmt::format("it cannot be looked at: {}", failure.what())});
    }
    // Asked whatever the identity check found: a copy that was changed and is open gets two
    // obstacles.
    if (const auto session = open.find(UpperCaseKey(object.path)); session != open.end())
      obstacles.push_back(
          {object.path, fmt::format("it is open in the CAD application of the session {}", session->second.string())});
  }
}

// The rows that tie a copy to what lies outside the run, read inside the
// undo's write so that no registration comes between them and the deletion.
void CheckRows(DocumentStore& store, const journal::RunRecord& run, const std::set<std::int64_t>& uids,
               std::vector<UndoObstacle>& obstacles) {
  static const std::string rowText = fmt::format("SELECT {}, {} FROM {} WHERE {} = ?", schema::FileDirectory,
                                                 schema::FileName, schema::DocumentTable, schema::UniqueId);
  static const std::string parentsText = fmt::format("SELECT {} FROM {} WHERE {} = ?", schema::ParentUniqueId,
                                                     schema::ParentChildTable, schema::ChildUniqueId);
  DatabaseConnection& db = store.Connection();
  for (const journal::RunObject& object : run.objects) {
    if (object.Directory()) continue;
    if (object.uniqueId.empty()) {
      if (const auto uid = store.FindUidByFile(FileNamePart(object.path), DirectoryPart(object.path)))
        obstacles.push_back({object.path, fmt::format("it was registered since the run, as unique ID {}", *uid)});
      // An unregistered copy has no row of its own, so the checks of row and parents below do not
      // apply to it.
      continue;
    }
    const std::optional<std::int64_t> uid = UidNumber(object.uniqueId);
    if (!uid) {
      obstacles.push_back({object.path, fmt::format("its recorded unique ID \"{}\" is no number", object.uniqueId)});
      continue;
    }
    {
      const auto row = db.Execute(rowText, {*uid});
      if (!row->Next()) {
        obstacles.push_back({object.path, fmt::format("its document row (unique ID {}) is gone", *uid)});
        continue;
      }
      // Directory and name are joined with nothing between them, so the stored directory has to
      // end in its separator to match the recorded path.
      const std::string names = row->Value(std::size_t{0}) + row->Value(std::size_t{1});
      if (!EqualsIgnoreCase(names, object.path)) {
        obstacles.push_back({object.path, fmt::format("its document row (unique ID {}) names {} now", *uid, names)});
        continue;
      }
    }
    // A set, so that a parent with several rows for the same copy is reported once. With the run's
    // IDs 10 and 11, a copy whose parents read 11, 40, 40 leaves just 40 here.
    std::set<std::int64_t> outside;
    const auto parents = db.Execute(parentsText, {*uid});
    while (parents->Next()) {
      const std::optional<std::int64_t> parent = UidNumber(parents->Value(std::size_t{0}));
      // A parent ID that is no number cannot be shown to belong to the run, so it blocks the undo
      // too; it appears as unique ID 0.
      if (!parent || uids.count(*parent) == 0) outside.insert(parent.value_or(0));
    }
    for (const std::int64_t parent : outside) {
      const auto row = db.Execute(rowText, {parent});
      // The blank belongs to the name: a parent without a document row leaves both out, and the
      // message reads "the document (unique ID 40)".
      const std::string names = row->Next() ? row->Value(std::size_t{0}) + row->Value(std::size_t{1}) + " " : "";
      obstacles.push_back({object.path, fmt::format("the document {}(unique ID {}), which is not of the run, "
                                                    "references it (a parent-child row)",
                                                    names, parent)});
    }
  }
}

// Deletes the rows of the run's copies: their parent-child rows either way
// (a copy's own components outside the run included), then their documents.
void DeleteRows(DatabaseConnection& db, const std::set<std::int64_t>& uids, journal::KillSwitch& kill,
                UndoOutcome& outcome) {
  static const std::string linksText = fmt::format("DELETE FROM {0} WHERE {1} = ? OR {2} = ?", schema::ParentChildTable,
                                                   schema::ParentUniqueId, schema::ChildUniqueId);
  static const std::string countLinksText =
      fmt::format("SELECT COUNT(*) FROM {0} WHERE {1} = ? OR {2} = ?", schema::ParentChildTable, schema::ParentUniqueId,
                  schema::ChildUniqueId);
  static const std::string documentText =
      fmt::format("DELETE FROM {} WHERE {} = ?", schema::DocumentTable, schema::UniqueId);
  for (const std::int64_t uid : uids) {
    kill.Pass();
    {
      // Counted right before the deletion, so a row between two copies counts once: for a link
      // from 10 to 11, the pass for 10 counts and deletes it, and the pass for 11 no longer finds
      // it.
      const auto count = db.Execute(countLinksText, {uid, uid});
      if (count->Next()) outcome.links += UidNumber(count->Value(std::size_t{0})).value_or(0);
    }
    db.Execute(linksText, {uid, uid});
    db.Execute(documentText, {uid});
    // Adds one per unique ID without asking the database what it deleted; this relies on CheckRows
    // having found the copies' rows in the same transaction.
    ++outcome.rows;
  }
}

}  // namespace

UndoOutcome UndoFinishedRun(const install::InstallationConfig& config, int number) {
  install::RefuseNetworkDatabase(config);
  const fsys::path journals = journal::JournalFolder(config.root);
  install::RefuseNetworkFolder(journals, install::LockedFolder::Journals);
  const fsys::path runs = journal::RunFolder(config.root);
  const journal::RunRecord run = journal::ReadRun(runs, number);
  UndoOutcome outcome;
  // A repeated undo is reported as an obstacle, not thrown, and ends before the database is
  // opened.
  if (!run.undone.empty()) {
    outcome.obstacles.push_back({run.newTop, fmt::format("run {} was undone already, at {}", number, run.undone)});
    return outcome;
  }
  journal::KillSwitch kill;
  const fs::DriveMap drives(config.drives);
  CheckFiles(config, drives, run, outcome.obstacles);

  // Serves twice: CheckRows tells by it which parents belong to the run, and DeleteRows takes its
  // list from it. Objects without a numeric ID are left out; for a copy whose recorded ID is not
  // empty and not a number, CheckRows adds an obstacle, so the deletion is not reached.
  std::set<std::int64_t> uids;
  for (const journal::RunObject& object : run.objects)
    if (const auto uid = UidNumber(object.uniqueId)) uids.insert(*uid);

  sql::QtSqlDatabase database(config.dataSources);
  const ConnectionValues connection{config.databaseSource, config.databaseUser, install::ReadDatabasePassword(config)};
  // Declared outside the block because the journal is still needed after the store is gone, for
  // the committed line and the removal of the files.
  std::optional<journal::JournalFile> file;
  {
    DocumentStore store(database, connection);
    DatabaseConnection& db = store.Connection();
    db.BeginWrite();
    bool committed = false;
    try {
      CheckRows(store, run, uids, outcome.obstacles);
      if (!outcome.obstacles.empty()) {
        // No journal has been created at this point, so ending the transaction is all there is to
        // take back.
        db.Rollback();
        return outcome;
      }
      // Durable before anything changes: a recovery finds the undo of a
      // process that died, and tells by the rows how far it got.
      file.emplace(journal::JournalFile::Create(journals));
      file->Append(journal::UndoJournalText(run, journal::HostName()));
      kill.BeforeSync();
      file->Sync(true);
      kill.Enter("undo");
      DeleteRows(db, uids, kill, outcome);
      kill.Pass();
      db.Commit();
      committed = true;
    } catch (...) {
      if (!committed) {
        try {
          db.Rollback();
        } catch (const std::exception&) {
          // The first failure is the one to tell.
        }
        // With the rows left in place there is nothing for a recovery to complete. The journal is
        // not there yet when the failure came from CheckRows or from creating it, hence the test.
        if (file) file->Remove();
      }
      throw;
    }
    kill.Pass();
    // Comes before the committed line is written. The other way round, a crash could leave a
    // journal that calls the rows deleted while the database still has them.
    db.MakeCommitsDurable();
  }
  kill.BeforeSync();
  file->Append(journal::CommittedLine());
  file->Sync();

  // Parsed back from the file itself, so the removal works from the same record that a later
  // recovery would read.
  const journal::JournalRecord record = journal::ParseJournal(file->ReadAll());
  const journal::RecoveryOutcome removed = journal::RecoverRun(
      record, drives, RegisteredUidLookup(database, connection), [&](std::size_t, std::size_t) { kill.Pass(); });
  outcome.removedFiles = removed.removedFiles;
  outcome.removedDirectories = removed.removedDirectories;
  outcome.report = removed.report;
  outcome.complete = removed.complete;
  // What could not be removed stays in the journal for the next recovery.
  if (!removed.complete) return outcome;
  // Marked before the journal goes. If the process ends between the two, the journal is still
  // there to be found; in the reverse order the run would look as if it had never been undone,
  // with its copies gone and no journal to explain it.
  journal::MarkUndone(runs, number);
  kill.Pass();
  file->Remove();
  return outcome;
}

}  // namespace velmora::host
