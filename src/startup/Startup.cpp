#include "startup/Startup.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "pdm/FieldNames.h"
#include "pdm/PhysicalNames.h"
#include "startup/HandlerWiring.h"
#include "startup/ParameterFile.h"
#include "wizard/WizardContext.h"
#include "structure/FillForm.h"
#include "text/TrimBlanks.h"

namespace velmora {
namespace {

constexpr const char* kRefusal = "Please select an assembly,part or drawing";
// The kind of the PDM records that are no CAD document: the projects.
constexpr const char* kProjectKind = "0";

std::vector<std::string> SplitSelection(const std::string& value) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    pieces.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

// Reads the browser selection and, unless it is empty or a project, loads
// the settings, fills the form and shows it. True when the form was opened.
bool OpenOnSelection(WizardContext& ctx) {
  CommandChannel& channel = ctx.channel;
  channel.SetShowCommandErrors(false);
  channel.SendCommand("GetSelection");
  if (!channel.LastCommandOk()) return false;

  const std::optional<std::string> selection = channel.ReadResult("@SELECTION");
  channel.SetShowCommandErrors(true);
  if (!selection || selection->empty()) return false;

  ctx.SelectionList = SplitSelection(*selection);
  // The unique ID itself goes into commands and statements, not its blanks.
  ctx.TopDocumentUid = std::string(TrimBlanks(ctx.SelectionList.front()));
  const std::string kind = channel.FetchByUid(ctx.TopDocumentUid, ctx.physicalNames.fieldT);
  if (kind == kProjectKind) return false;

  // The settings come first: loading writes the filter text and the fields
  // into the form, and the fill shows the loaded values.
  WireHandlers(ctx);
  LoadSettings(ctx);
  FillForm(ctx);
  ctx.form.AssemblyName.SetCaption(channel.FetchByUid(ctx.TopDocumentUid, ctx.physicalNames.fieldId));
  ctx.form.Show();
  return true;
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
    if (OpenOnSelection(ctx)) return StartupOutcome::FormOpened;
  } catch (const CadUnavailable& error) {
    ui.MessageBox(fmt::format("The wizard cannot start: {}", error.what()));
    return StartupOutcome::CadUnreachable;
  }
  ui.MessageBox(kRefusal);
  return StartupOutcome::Refused;
}

}  // namespace velmora
