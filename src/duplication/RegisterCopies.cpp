#include "duplication/RegisterCopies.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "duplication/RunJournal.h"
#include "duplication/StopRequest.h"
#include "files/DocumentType.h"
#include "naming/NewNames.h"
#include "pdm/Database.h"
#include "pdm/DocumentQueries.h"
#include "pdm/SqlIdentifier.h"
#include "text/BoundedQuote.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

constexpr int kRegistrationToggle = 14;
constexpr const char* kSaveMode = "NO_INPUT_SAVE_MODE";

// Why the CAD application's call failed: its LastFailure when the call left
// one (before is the text it held before the call), else what failed.
std::string FailureOf(CadApplication& cad, const std::string& before, const std::string& otherwise) {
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
void RegisterPass(WizardContext& ctx, const std::string& code, bool reverse) {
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
      ctx.Duplication.registered.push_back(newPath);
      MarkJournal(ctx, JournalStep::Registered, newPath);
    }
  }
}

}  // namespace

void RegisterCopies(WizardContext& ctx) {
  if (!ctx.CadApplication) throw std::logic_error("The CAD application is not attached");
  CadApplication& cad = *ctx.CadApplication;
  const bool saved = cad.GetUserPreferenceToggle(kRegistrationToggle);
  cad.SetUserPreferenceToggle(kRegistrationToggle, false);
  // Restored in the reverse order of setting, however the passes end.
  const auto restore = [&] {
    ctx.channel.SetOption(kSaveMode, "0");
    cad.SetUserPreferenceToggle(kRegistrationToggle, saved);
  };
  try {
    ctx.channel.SetOption(kSaveMode, "1");
    RegisterPass(ctx, DocumentTypes::Part.code, false);
    RegisterPass(ctx, DocumentTypes::Assembly.code, true);
    RegisterPass(ctx, DocumentTypes::Drawing.code, false);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

std::optional<std::string> RegisterDocument(WizardContext& ctx, const std::string& newPath, int cadType,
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

std::string CheckCarriedValues(WizardContext& ctx, DatabaseConnection& run, const std::string& sourceUid,
                               const std::string& sourcePath) {
  const PhysicalNames& names = ctx.physicalNames;
  std::vector<std::string> fields{names.fieldConfiguration};
  for (const std::string& field : ctx.Settings.FIELDTOREAD)
    if (!field.empty()) fields.push_back(field);
  const std::vector<Column> columns = run.TableColumns(names.documentTable);
  for (const std::string& field : fields) {
    const bool present = std::any_of(columns.begin(), columns.end(),
                                     [&](const Column& column) { return EqualsIgnoreCase(column.name, field); });
    if (!present || !IsPlainIdentifier(field)) continue;
    std::string value;
    if (!LookupFieldValue(run, names.documentTable, field, names.fieldUniqueId, sourceUid, value)) continue;
    if (value.find_first_of("\r\n") != std::string::npos)
      return "The field  " + field + "  of  " + BoundedQuote(sourcePath) +
             "  holds a line break, which its copy's registration cannot carry ";
  }
  return "0";
}

void WriteCarriedFields(WizardContext& ctx, const std::string& sourceUid, const std::string& newPath) {
  for (const std::string& field : ctx.Settings.FIELDTOREAD) {
    if (field.empty()) continue;
    ctx.channel.WriteScriptLine(field, SourceValue(ctx, sourceUid, field, newPath), TextMode::Append);
  }
}

}  // namespace velmora
