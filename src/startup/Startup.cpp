#include "startup/Startup.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "pdm/Database.h"
#include "pdm/DocumentQueries.h"
#include "pdm/FieldNames.h"
#include "pdm/PhysicalNames.h"
#include "pdm/QuietCommands.h"
#include "pdm/SqlIdentifier.h"
#include "startup/HandlerWiring.h"
#include "startup/ParameterFile.h"
#include "structure/FillForm.h"
#include "text/TrimBlanks.h"
#include "wizard/DuplicationJournal.h"
#include "wizard/WizardContext.h"

namespace velmora {
namespace {

constexpr const char* kRefusal = "Please select an assembly,part or drawing";
// The kind of the PDM records that are no CAD document: the projects.
constexpr const char* kProjectKind = "0";

// The selected unique IDs, each in its canonical form: the host passes the
// selection on as it was typed ("01000"), and every list of the run finds a
// document by the tag its rows give it ("1000").
std::vector<std::string> SplitSelection(const std::string& value) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    pieces.push_back(CanonicalUniqueId(
        std::string_view(value).substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

// Whether the database holds no row for the top document. A database that
// cannot answer (or names not loaded) tells nothing here: the installation
// check reports it.
bool NamesNoDocument(WizardContext& ctx) {
  const PhysicalNames& names = ctx.physicalNames;
  try {
    std::string value;
    return !LookupFieldValue(ctx.services.database, ctx.connection, names.documentTable, names.fieldUniqueId,
                             names.fieldUniqueId, ctx.TopDocumentUid, value);
  } catch (const DatabaseError&) {
    return false;
  }
}

// Reads the browser selection and, unless it is empty, a project or no
// document, loads the settings, fills the form and shows it. Nothing when
// the form was opened, else the refusal to show.
std::optional<std::string> OpenOnSelection(WizardContext& ctx) {
  CommandChannel& channel = ctx.channel;
  channel.SetShowCommandErrors(false);
  channel.SendCommand("GetSelection");
  if (!channel.LastCommandOk()) return kRefusal;

  const std::optional<std::string> selection = channel.ReadResult("@SELECTION");
  channel.SetShowCommandErrors(true);
  if (!selection || selection->empty()) return kRefusal;

  ctx.SelectionList = SplitSelection(*selection);
  // The unique ID itself goes into commands and statements, not its blanks.
  ctx.TopDocumentUid = std::string(TrimBlanks(ctx.SelectionList.front()));
  std::string kind;
  {
    // A unique ID that names no document (a mistyped selection) is told as
    // such, once, rather than by every question the form would ask of it.
    QuietCommands quiet(channel);
    kind = channel.FetchByUid(ctx.TopDocumentUid, ctx.physicalNames.fieldT);
    if (!channel.LastCommandOk() && NamesNoDocument(ctx))
      return fmt::format("No document with unique ID {}", ctx.TopDocumentUid);
  }
  if (kind == kProjectKind) return kRefusal;

  // The settings come first: loading writes the filter text and the fields
  // into the form, and the fill shows the loaded values.
  WireHandlers(ctx);
  LoadSettings(ctx);
  FillForm(ctx);
  ctx.form.AssemblyName.SetCaption(channel.FetchByUid(ctx.TopDocumentUid, ctx.physicalNames.fieldId));
  ctx.form.Show();
  return std::nullopt;
}

}  // namespace

StartupOutcome RunStartup(WizardContext& ctx) {
  UiServices& ui = ctx.services.ui;
  // A duplication that a crash cut short is cleaned up before anything else.
  if (ctx.services.journal)
    for (const RecoveryNotice& notice : ctx.services.journal->RecoverDeadRuns())
      ui.DetailedMessageBox(notice.text, notice.details);
  try {
    ctx.CadApplication = ctx.services.cadConnector.Attach();
    InitContext(ctx);
    // A failure has been shown to the user; the start goes on, and every name
    // that was not loaded resolves to the empty text.
    LoadLocalization(true, ctx.services.installationPath, ctx.services.files, ctx.channel, ui, ctx.fieldNames);
    ctx.physicalNames = ResolveFieldNames(ctx.fieldNames);
    // A failure of this query is reported by the channel; the name stays empty.
    ctx.UserName = ctx.channel.GetOption("USER_NAME").value_or("");
    const std::optional<std::string> refusal = OpenOnSelection(ctx);
    if (!refusal) return StartupOutcome::FormOpened;
    ui.MessageBox(*refusal);
    return StartupOutcome::Refused;
  } catch (const CadUnavailable& error) {
    ui.MessageBox(fmt::format("The wizard cannot start: {}", error.what()));
    return StartupOutcome::CadUnreachable;
  }
}

}  // namespace velmora
