/*
 * Turns the plan in the wizard context into one JSON object, streamed through JsonWriter in the
 * order rows, kept, conflicts. The rows come from the dialog's list when it has any, which carries
 * the user's renames, and otherwise from the planned components and drawings of the component
 * table. Both ways end in WriteRow, so a row has the same fields in the same order whichever
 * source it came from.
 */
#include "PlanJson.h"

#include <set>
#include <string>

#include "form/WizardForm.h"
#include "naming/NewNames.h"

namespace velmora::dupwiz {
namespace {

using Json = nlohmann::ordered_json;

std::string KindName(std::string_view code) {
  if (code == "A") return "assembly";
  if (code == "P") return "part";
  if (code == "D") return "drawing";
  return "other";
}

std::string ReasonName(RowReason reason) {
  switch (reason) {
    case RowReason::Component: return "component";
    case RowReason::Drawing: return "drawing";
    case RowReason::InContext: return "in_context";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new reason is not handled.
  return "component";
}

std::string ReasonName(KeptReason reason) {
  switch (reason) {
    case KeptReason::Filter: return "filter";
    case KeptReason::LibraryFolder: return "library_folder";
    case KeptReason::NotSelected: return "not_selected";
  }
  return "filter";
}

void WriteRow(JsonWriter& json, std::size_t row, const PlanRow& planned) {
  json.BeginObject();
  json.Member("row", row);
  json.Member("kind", KindName(planned.kind));
  json.Member("source_path", planned.sourcePath);
  json.Member("source_unique_id", planned.uid);
  json.Member("new_path", planned.newPath);
  json.Member("new_id", FileBaseName(planned.newPath));
  json.Member("reason", ReasonName(planned.reason));
  // Both branches are Json because the conditional needs one common type for null and a text.
  json.Member("conflict", planned.conflict.empty() ? Json(nullptr) : Json(planned.conflict));
  json.End();
}

// The rows the dialog shows, as the user may have renamed them; the
// table says why each is there.
void WriteShownRows(const WizardContext& ctx, JsonWriter& json) {
  const ListView& list = ctx.form.ListViewSel;
  const ComponentTable& table = ctx.ComponentTable;
  PlanRow planned;
  for (std::size_t k = 1; k <= list.RowCount(); ++k) {
    const ListRow& row = list.Row(k);
    planned.uid = row.tag;
    // The first letter of the icon key is the kind code KindName reads; an empty key gives an
    // empty code and so "other".
    planned.kind = row.smallIcon.substr(0, 1);
    planned.sourcePath = list.SubItem(k, 2) + list.SubItem(k, 3);
    planned.newPath = row.text;
    planned.reason = RowReason::Component;
    // The list holds candidates first, then in-context components, then drawings, and the higher
    // bound is tested first. With CandidateCount 5 and 7 kept IDs, rows 1 to 5 are components, 6
    // and 7 in context, and 8 onwards drawings.
    if (k > table.KeptUids.size()) {
      planned.reason = RowReason::Drawing;
    } else if (k > table.CandidateCount) {
      planned.reason = RowReason::InContext;
    }
    WriteRow(json, k, planned);
  }
}

void WriteKept(const WizardContext& ctx, JsonWriter& json) {
  const ComponentTable& table = ctx.ComponentTable;
  const ListView& shown = ctx.form.ListViewRem;
  json.BeginArray();
  std::set<std::string> listed;
  for (std::size_t i = 0; i < table.FilteredUids.size(); ++i) {
    json.BeginObject();
    json.Member("unique_id", table.FilteredUids[i]);
    // The path is known once the dialog lists the document.
    const std::size_t k = shown.FindByTag(table.FilteredUids[i]);
    if (k > 0) json.Member("path", shown.SubItem(k, 1) + shown.SubItem(k, 2));
    json.Member("reason", ReasonName(i < table.FilteredReasons.size() ? table.FilteredReasons[i] : KeptReason::Filter));
    json.End();
    listed.insert(table.FilteredUids[i]);
  }
  // With no kept component the whole structure would be reported as not selected, so this part is
  // skipped.
  if (ctx.Settings.copyScope == CopyScope::SelectedComponents && !table.KeptUids.empty()) {
    for (const std::string& uid : ctx.StructureUids.Items()) {
      // The insert comes last, so it runs only for IDs that are not kept; it fails for one already
      // written above or met earlier in the structure.
      if (uid.empty() || table.KeptUids.ContainsUid(uid) || !listed.insert(uid).second) continue;
      json.BeginObject();
      json.Member("unique_id", uid);
      json.Member("reason", ReasonName(KeptReason::NotSelected));
      json.End();
    }
  }
  json.End();
}

}  // namespace

void WritePlanJson(const WizardContext& ctx, JsonWriter& json) {
  const ComponentTable& table = ctx.ComponentTable;
  json.BeginObject();
  json.Key("rows");
  json.BeginArray();
  if (ctx.form.ListViewSel.RowCount() > 0) {
    WriteShownRows(ctx, json);
  } else {
    // One counter runs through both lists: after 3 components the first drawing is row 4.
    std::size_t row = 0;
    for (const PlanRow& planned : table.PlannedComponents) WriteRow(json, ++row, planned);
    for (const PlanRow& planned : table.PlannedDrawings) WriteRow(json, ++row, planned);
  }
  json.End();
  json.Key("kept");
  WriteKept(ctx, json);
  json.Key("conflicts");
  json.BeginArray();
  for (const PlanConflict& found : PlanConflicts(table)) {
    json.BeginObject();
    json.Member("row", found.row == 0 ? Json(nullptr) : Json(found.row));
    json.Member("path", found.row == 0 ? Json(nullptr) : Json(found.path));
    json.Member("message", found.message);
    json.End();
  }
  json.End();
  json.End();
}

}  // namespace velmora::dupwiz
