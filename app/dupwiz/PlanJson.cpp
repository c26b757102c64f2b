#include "PlanJson.h"

#include <set>
#include <string>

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

Json RowJson(std::size_t row, const PlanRow& planned) {
  Json entry;
  entry["row"] = row;
  entry["kind"] = KindName(planned.kind);
  entry["source_path"] = planned.sourcePath;
  entry["source_unique_id"] = planned.uid;
  entry["new_path"] = planned.newPath;
  entry["new_id"] = FileBaseName(planned.newPath);
  entry["reason"] = ReasonName(planned.reason);
  entry["conflict"] = planned.conflict.empty() ? Json(nullptr) : Json(planned.conflict);
  return entry;
}

// The rows the dialog shows, as the user may have renamed them; the
// table says why each is there.
std::vector<PlanRow> ShownRows(const WizardContext& ctx) {
  const ListView& list = ctx.form.ListViewSel;
  const ComponentTable& table = ctx.ComponentTable;
  std::vector<PlanRow> rows;
  for (std::size_t k = 1; k <= list.RowCount(); ++k) {
    const ListRow& row = list.Row(k);
    PlanRow planned;
    planned.uid = row.tag;
    planned.kind = row.smallIcon.substr(0, 1);
    planned.sourcePath = list.SubItem(k, 2) + list.SubItem(k, 3);
    planned.newPath = row.text;
    if (k > table.KeptUids.size()) {
      planned.reason = RowReason::Drawing;
    } else if (k > table.CandidateCount) {
      planned.reason = RowReason::InContext;
    }
    rows.push_back(std::move(planned));
  }
  return rows;
}

Json KeptJson(const WizardContext& ctx) {
  const ComponentTable& table = ctx.ComponentTable;
  const ListView& shown = ctx.form.ListViewRem;
  Json kept = Json::array();
  std::set<std::string> listed;
  for (std::size_t i = 0; i < table.FilteredUids.size(); ++i) {
    Json entry;
    entry["unique_id"] = table.FilteredUids[i];
    // The path is known once the dialog lists the document.
    const std::size_t k = shown.FindByTag(table.FilteredUids[i]);
    if (k > 0) entry["path"] = shown.SubItem(k, 1) + shown.SubItem(k, 2);
    entry["reason"] = ReasonName(i < table.FilteredReasons.size() ? table.FilteredReasons[i] : KeptReason::Filter);
    kept.push_back(std::move(entry));
    listed.insert(table.FilteredUids[i]);
  }
  if (ctx.Settings.copyScope != CopyScope::SelectedComponents || table.KeptUids.empty()) return kept;
  for (const std::string& uid : ctx.StructureUids.Items()) {
    if (uid.empty() || table.KeptUids.ContainsUid(uid) || !listed.insert(uid).second) continue;
    Json entry;
    entry["unique_id"] = uid;
    entry["reason"] = ReasonName(KeptReason::NotSelected);
    kept.push_back(std::move(entry));
  }
  return kept;
}

}  // namespace

Json PlanJson(const WizardContext& ctx) {
  const ComponentTable& table = ctx.ComponentTable;
  std::vector<PlanRow> rows = ShownRows(ctx);
  if (rows.empty()) {
    rows = table.PlannedComponents;
    rows.insert(rows.end(), table.PlannedDrawings.begin(), table.PlannedDrawings.end());
  }
  Json plan;
  Json entries = Json::array();
  for (std::size_t i = 0; i < rows.size(); ++i) entries.push_back(RowJson(i + 1, rows[i]));
  Json conflicts = Json::array();
  for (const PlanConflict& found : PlanConflicts(table)) {
    Json conflict;
    conflict["row"] = found.row == 0 ? Json(nullptr) : Json(found.row);
    conflict["path"] = found.row == 0 ? Json(nullptr) : Json(found.path);
    conflict["message"] = found.message;
    conflicts.push_back(std::move(conflict));
  }
  plan["rows"] = std::move(entries);
  plan["kept"] = KeptJson(ctx);
  plan["conflicts"] = std::move(conflicts);
  return plan;
}

}  // namespace velmora::dupwiz
