#include "duplication/RegisterCopies.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "duplication/RunJournal.h"
#include "duplication/StopRequest.h"
#include "files/DocumentType.h"
#include "form/WizardForm.h"
#include "naming/NewNames.h"
#include "pdm/Database.h"
#include "pdm/DocumentQueries.h"
#include "pdm/HostProtocol.h"
#include "pdm/SqlIdentifier.h"
#include "text/BoundedQuote.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// How many saves the host holds uncommitted: the registration lock it holds
// meanwhile keeps every other session's registration waiting.
constexpr std::size_t kSavesPerCommit = 64;

// The copies saved since the host last committed: registered only once the
// commit is done.
class SavedCopies {
 public:
  void Add(const std::string& newPath) { paths_.push_back(newPath); }
  bool TimeToCommit() const { return paths_.size() >= kSavesPerCommit; }
  // Sets the deferral to defer, which commits them: each is then registered,
  // or not registered with the reason the commit failed.
  void Commit(WizardContext& ctx, std::string_view defer) {
    std::string reason;
    try {
      ctx.channel.SetOption(hostprotocol::kDeferRegistrationCommit, defer);
      if (!ctx.channel.LastCommandOk()) reason = "the PDM could not commit its registration";
    } catch (const std::exception& error) {
      reason = error.what();
    }
    for (const std::string& path : paths_) {
      if (reason.empty()) {
        ctx.Duplication.registered.push_back(path);
        MarkJournal(ctx, JournalStep::Registered, path);
      } else {
        ctx.Duplication.notRegistered.push_back({path, reason});
      }
    }
    paths_.clear();
  }

 private:
  std::vector<std::string> paths_;
};

// Why the CAD application's call failed: its LastFailure when the call left
// one (before is the text it held before the call), else what failed.
std::string FailureOf(CadApplication& cad, const std::string& before, const std::string& otherwise) {
  // LastFailure can still hold the text of an earlier call, so a text equal to before does not
  // count as this call's reason and otherwise is reported instead.
  std::string reason = cad.LastFailure();
  return reason.empty() || reason == before ? otherwise : reason;
}

// The value of field in the source document for the copy at newPath. A value
// the PDM does not give (a field the table lacks, a character the answer
// file's code page cannot hold) keeps the copy from being registered: it is
// never carried as an empty text.
std::string SourceValue(WizardContext& ctx, const std::string& sourceUid, const std::string& field,
                        const std::string& newPath) {
  std::string value = ctx.channel.FetchByUid(sourceUid, field);
  if (!ctx.channel.LastCommandOk())
    throw std::runtime_error(fmt::format("Cannot register {}: the PDM gave no value of {} of its source (unique ID {})",
                                         newPath, field, sourceUid));
  return value;
}

// One pass over the rows: those of kind code, in the order given.
void RegisterPass(WizardContext& ctx, const std::string& code, bool reverse, SavedCopies& saved) {
  const ListView& list = ctx.form.ListViewSel;
  const std::string project = ctx.form.ProjectBox.Text();
  const std::size_t n = list.RowCount();
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t k = reverse ? n + 1 - i : i;
    const std::string newPath = list.Row(k).text;
    const DocumentType type = GetDocumentType(newPath, ctx.channel);
    if (type.code != code) continue;
    // Asked to stop: the document in hand was finished, the rest is not registered.
    if (StopRequested(ctx)) {
      ctx.Duplication.notRegistered.push_back({newPath, kRunInterrupted});
      continue;
    }
    std::optional<std::string> failure;
    try {
      failure = RegisterDocument(ctx, newPath, type.cadType, project, list.SubItem(k, 4));
    } catch (const std::exception& error) {
      // One copy's failure does not keep the others from being registered.
      failure = error.what();
    }
    if (failure) {
      ctx.Duplication.notRegistered.push_back({newPath, *failure});
    } else {
      saved.Add(newPath);
      if (saved.TimeToCommit()) saved.Commit(ctx, hostprotocol::kDeferOn);
    }
  }
}

// The links whose parent was registered and whose child was not: the PDM
// host wrote the parent's row with its other links, and the row to the child
// waits for a registration that never came (a copy refused, one of a kind
// that is never registered, a run stopped).
void FindLinksNotWritten(DuplicationReport& report) {
  std::unordered_set<std::string> registered;
  for (const std::string& path : report.registered) registered.insert(UpperCaseKey(path));
  for (const CopyLink& link : report.links) {
    if (registered.contains(UpperCaseKey(link.parentPath)) && !registered.contains(UpperCaseKey(link.childPath)))
      report.linksNotWritten.push_back(link);
  }
}

}  // namespace

void RegisterCopies(WizardContext& ctx) {
  if (!ctx.CadApplication) throw std::logic_error("The CAD application is not attached");
  CadApplication& cad = *ctx.CadApplication;
  const bool saved = cad.GetUserPreferenceToggle(UserPreferenceToggle::Registration);
  cad.SetUserPreferenceToggle(UserPreferenceToggle::Registration, false);
  SavedCopies copies;
  // Restored in the reverse order of setting, however the passes end; the
  // deferral's end commits what is left.
  const auto restore = [&] {
    copies.Commit(ctx, hostprotocol::kDeferOff);
    ctx.channel.SetOption(hostprotocol::kNoInputSaveMode, hostprotocol::kSaveModeOff);
    cad.SetUserPreferenceToggle(UserPreferenceToggle::Registration, saved);
  };
  try {
    ctx.channel.SetOption(hostprotocol::kNoInputSaveMode, hostprotocol::kSaveModeOn);
    ctx.channel.SetOption(hostprotocol::kDeferRegistrationCommit, hostprotocol::kDeferOn);
    RegisterPass(ctx, DocumentTypes::Part.code, false, copies);
    RegisterPass(ctx, DocumentTypes::Assembly.code, true, copies);
    RegisterPass(ctx, DocumentTypes::Drawing.code, false, copies);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  FindLinksNotWritten(ctx.Duplication);
}

std::optional<std::string> RegisterDocument(WizardContext& ctx, const std::string& newPath, CadDocumentType cadType,
                                            const std::string& project, const std::string& sourceUid) {
  CadApplication& cad = *ctx.CadApplication;
  CommandChannel& channel = ctx.channel;
  const std::string before = cad.LastFailure();
  if (!cad.OpenDoc(newPath, cadType)) return FailureOf(cad, before, "the CAD application could not open it");
  CadDocument* document = cad.ActivateDoc(newPath);
  if (!document) {
    std::string reason = FailureOf(cad, before, "the CAD application gave no document to save");
    cad.CloseDoc(newPath);
    return reason;
  }
  std::optional<std::string> failure;
  try {
    channel.SendCommand("Wait 50");
    channel.WriteScriptLine("@CURRENT_PROJECT", project, TextMode::Write);
    channel.WriteScriptLine(ctx.physicalNames.fieldId, FileBaseName(newPath), TextMode::Append);
    channel.WriteScriptLine(ctx.physicalNames.fieldConfiguration,
                            SourceValue(ctx, sourceUid, ctx.physicalNames.fieldConfiguration, newPath),
                            TextMode::Append);
    WriteCarriedFields(ctx, sourceUid, newPath);
    if (!document->Save2(true)) failure = FailureOf(cad, before, "the CAD application could not save it");
  } catch (...) {
    // The copy is not left open in the CAD application.
    cad.CloseDoc(newPath);
    throw;
  }
  cad.CloseDoc(newPath);
  channel.SendCommand("Wait 100");
  return failure;
}

namespace {

// The fields a copy takes from its source: first, then every field to read.
std::vector<std::string> CarriedFields(const WizardContext& ctx, std::vector<std::string> first) {
  for (const std::string& field : ctx.Settings.fieldsToRead)
    if (!field.empty()) first.push_back(field);
  return first;
}

// Whether the table has a column of that name (compared as SQL does).
bool HasColumn(const std::vector<Column>& columns, const std::string& field) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const Column& column) { return EqualsIgnoreCase(column.name, field); });
}

}  // namespace

std::string CheckCarriedValues(WizardContext& ctx, DatabaseConnection& run, const std::string& sourceUid,
                               const std::string& sourcePath) {
  const PhysicalNames& names = ctx.physicalNames;
  const std::vector<Column> columns = run.TableColumns(names.documentTable);
  for (const std::string& field : CarriedFields(ctx, {names.fieldConfiguration})) {
    if (!HasColumn(columns, field) || !IsPlainIdentifier(field)) continue;
    std::string value;
    if (!LookupFieldValue(run, names.documentTable, field, names.fieldUniqueId, sourceUid, value)) continue;
    if (value.find_first_of("\r\n") != std::string::npos)
      return "The field  " + field + "  of  " + BoundedQuote(sourcePath) +
             "  holds a line break, which its copy's registration cannot carry ";
  }
  return "0";
}

std::string CheckRegistration(WizardContext& ctx, DatabaseConnection& run) {
  const PhysicalNames& names = ctx.physicalNames;
  // The fields the script file names: the host refuses every save of a
  // script with a field its document table lacks (a parameter file older
  // than the table).
  const std::vector<Column> columns = run.TableColumns(names.documentTable);
  for (const std::string& field : CarriedFields(ctx, {names.fieldId, names.fieldConfiguration})) {
    if (!HasColumn(columns, field))
      return "The field  " + BoundedQuote(field) + "  that the copies take from their sources is not a field of " +
             "the document table  " + names.documentTable + " , so no copy could be registered ";
  }
  // A write that changes nothing: a read-only database, or a lock another
  // client holds past the wait, fails here as every registration would.
  const std::string& table = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
  const std::string& uid = RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
  try {
    run.BeginWrite();
    try {
      run.Execute(fmt::format("INSERT INTO {0} ({1}) SELECT {1} FROM {0} WHERE 1 = 0", table, uid));
    } catch (...) {
      try {
        run.Rollback();
      } catch (...) {
        // The statement's failure is the one to tell.
      }
      throw;
    }
    run.Rollback();
  } catch (const DatabaseError& error) {
    return std::string("The database cannot be written, so no copy could be registered: ") + error.what();
  }
  return "0";
}

void WriteCarriedFields(WizardContext& ctx, const std::string& sourceUid, const std::string& newPath) {
  for (const std::string& field : ctx.Settings.fieldsToRead) {
    if (field.empty()) continue;
    ctx.channel.WriteScriptLine(field, SourceValue(ctx, sourceUid, field, newPath), TextMode::Append);
  }
}

}  // namespace velmora
