/*
 * Turns a wizard's state into one JSON object, written piece by piece to a JsonWriter.
 * PrintStateJson walks the form's controls, and WriteControl puts the members common to all kinds
 * around the ones WriteKindData picks by kind. Small parts are built as Json values first, while
 * list rows and tree nodes go straight to the writer. Each BeginObject or BeginArray needs its End
 * in the same function, since all of them share one writer.
 */
#include "StateJson.h"

#include "PlanJson.h"
#include "form/WizardForm.h"
#include "startup/SettingKeys.h"

namespace velmora::dupwiz {
namespace {

using Json = nlohmann::ordered_json;

Json ColourJson(Colour colour) { return Json::array({colour.r, colour.g, colour.b}); }

// Writes a whole array value, so the caller must have written its key just before. An empty list
// gives an empty array.
void WriteRows(const ListView& list, JsonWriter& json) {
  json.BeginArray();
  for (const ListRow& row : list.Rows()) {
    json.BeginObject();
    json.Member("text", row.text);
    json.Member("tag", row.tag);
    json.Member("small_icon", row.smallIcon);
    json.Member("sub_items", row.subItems);
    json.End();
  }
  json.End();
}

// Nodes are written flat in the order Nodes() gives, so depth shows in no nesting; a reader has to
// rebuild the tree from the index and parent members.
void WriteNodes(const TreeView& tree, JsonWriter& json) {
  json.BeginArray();
  for (const TreeNode& node : tree.Nodes()) {
    json.BeginObject();
    json.Member("index", node.index);
    json.Member("parent", node.parent);
    json.Member("text", node.text);
    json.Member("tag", node.tag);
    json.Member("image", node.image);
    json.Member("expanded", node.expanded);
    json.End();
  }
  json.End();
}

// Starting from an explicit array makes a control without pages give [] rather than null. Each
// braced list of key and value pairs becomes an object.
Json PagesJson(const PageControl& pages) {
  Json list = Json::array();
  for (const TabPage& page : pages.Pages()) list.push_back({{"name", page.name}, {"caption", page.caption}});
  return list;
}

// The kind-specific part of a control's state.
void WriteKindData(const Control& control, JsonWriter& json) {
  // The kind decides the static_cast below, which is unchecked: Kind() must match the control's
  // real class. There is no default, so a kind without a case adds nothing here and keeps just the
  // common members.
  switch (control.Kind()) {
    case ControlKind::Label:
    case ControlKind::CommandButton: json.Member("caption", control.Caption()); break;
    case ControlKind::OptionButton:
      json.Member("caption", control.Caption());
      json.Member("value", static_cast<const OptionButton&>(control).Value());
      break;
    case ControlKind::CheckBox:
      json.Member("caption", control.Caption());
      json.Member("value", static_cast<const CheckBox&>(control).Value());
      break;
    case ControlKind::TextBox: json.Member("text", static_cast<const TextBox&>(control).Text()); break;
    case ControlKind::ListBox: {
      const auto& box = static_cast<const ListBox&>(control);
      json.Member("items", box.Items());
      json.Member("list_index", box.ListIndex());
      break;
    }
    case ControlKind::ComboBox: {
      const auto& box = static_cast<const ComboBox&>(control);
      json.Member("items", box.Items());
      json.Member("text", box.Text());
      break;
    }
    case ControlKind::ListView: {
      const auto& list = static_cast<const ListView&>(control);
      json.Member("columns", list.Columns());
      json.Key("rows");
      WriteRows(list, json);
      break;
    }
    case ControlKind::TreeView:
      json.Key("nodes");
      WriteNodes(static_cast<const TreeView&>(control), json);
      break;
    case ControlKind::PageControl: {
      const auto& pages = static_cast<const PageControl&>(control);
      json.Member("value", pages.Value());
      json.Member("pages", PagesJson(pages));
      break;
    }
    case ControlKind::ProgressBar: {
      const auto& bar = static_cast<const ProgressBar&>(control);
      json.Member("min", bar.Min());
      json.Member("max", bar.Max());
      json.Member("value", bar.Value());
      break;
    }
    case ControlKind::ImageList: {
      Json keys = Json::array();
      for (const ImageEntry& image : static_cast<const velmora::ImageList&>(control).Images())
        keys.push_back(image.key);
      json.Member("keys", keys);
      break;
    }
  }
}

// One control's state: kind, visibility, enabled state, colours, and its
// caption, text or value with the data of its kind.
void WriteControl(const Control& control, JsonWriter& json) {
  json.BeginObject();
  json.Member("kind", std::string(KindName(control.Kind())));
  json.Member("visible", control.Visible());
  json.Member("enabled", control.Enabled());
  WriteKindData(control, json);
  json.Member("back_color", ColourJson(control.BackColour()));
  json.Member("fore_color", ColourJson(control.ForeColour()));
  json.End();
}

// ordered_json keeps the order of insertion, so the keys come out as FILTER, the scalar settings
// in table order, then FIELDTOREAD, the same order as in the text summary.
Json SettingsJson(const WizardSettings& settings) {
  Json json;
  json["FILTER"] = settings.filterPatterns;
  for (const SettingKey& key : ScalarSettingKeys()) {
    // A key with a number function is written as that function's result; otherwise text is a
    // pointer to the member of settings that holds the value.
    if (key.number) {
      json[std::string(key.key)] = key.number(settings);
    } else {
      json[std::string(key.key)] = settings.*(key.text);
    }
  }
  json["FIELDTOREAD"] = settings.fieldsToRead;
  return json;
}

}  // namespace

void PrintStateJson(const WizardContext& ctx, const std::vector<std::string>& messages, std::ostream& out,
                    const std::function<void(JsonWriter&)>& more) {
  JsonWriter json(out);
  json.BeginObject();
  json.Member("format", kPlanFormat);
  json.Key("controls");
  json.BeginObject();
  for (const Control* control : ctx.form.Controls()) {
    json.Key(control->Name());
    WriteControl(*control, json);
  }
  json.End();
  json.Member("settings", SettingsJson(ctx.Settings));
  json.Member("selection", ctx.SelectionList);
  json.Member("run_message", ctx.RunMessage);
  json.Member("run_summary", ctx.RunSummary);
  json.Member("messages", messages);
  json.Key("plan");
  WritePlanJson(ctx, json);
  // The outer object is still open here, so more must write whole members and close whatever it
  // opens; the End below closes the object.
  if (more) more(json);
  json.End();
  out << '\n';
}

}  // namespace velmora::dupwiz
