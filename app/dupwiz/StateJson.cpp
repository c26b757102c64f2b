#include "StateJson.h"

#include "PlanJson.h"
#include "startup/SettingKeys.h"

namespace velmora::dupwiz {
namespace {

using Json = nlohmann::ordered_json;

Json ColourJson(Colour colour) { return Json::array({colour.r, colour.g, colour.b}); }

Json RowsJson(const ListView& list) {
  Json rows = Json::array();
  for (const ListRow& row : list.Rows()) {
    rows.push_back({{"text", row.text}, {"tag", row.tag}, {"small_icon", row.smallIcon}, {"sub_items", row.subItems}});
  }
  return rows;
}

Json NodesJson(const TreeView& tree) {
  Json nodes = Json::array();
  for (const TreeNode& node : tree.Nodes()) {
    nodes.push_back({{"index", node.index},
                     {"parent", node.parent},
                     {"text", node.text},
                     {"tag", node.tag},
                     {"image", node.image},
                     {"expanded", node.expanded}});
  }
  return nodes;
}

Json PagesJson(const PageControl& pages) {
  Json list = Json::array();
  for (const TabPage& page : pages.Pages()) list.push_back({{"name", page.name}, {"caption", page.caption}});
  return list;
}

// The kind-specific part of a control's state.
void AddKindData(const Control& control, Json& state) {
  switch (control.Kind()) {
    case ControlKind::Label:
    case ControlKind::CommandButton: state["caption"] = control.Caption(); break;
    case ControlKind::OptionButton:
      state["caption"] = control.Caption();
      state["value"] = static_cast<const OptionButton&>(control).Value();
      break;
    case ControlKind::CheckBox:
      state["caption"] = control.Caption();
      state["value"] = static_cast<const CheckBox&>(control).Value();
      break;
    case ControlKind::TextBox: state["text"] = static_cast<const TextBox&>(control).Text(); break;
    case ControlKind::ListBox: {
      const auto& box = static_cast<const ListBox&>(control);
      state["items"] = box.Items();
      state["list_index"] = box.ListIndex();
      break;
    }
    case ControlKind::ComboBox: {
      const auto& box = static_cast<const ComboBox&>(control);
      state["items"] = box.Items();
      state["text"] = box.Text();
      break;
    }
    case ControlKind::ListView: {
      const auto& list = static_cast<const ListView&>(control);
      state["columns"] = list.Columns();
      state["rows"] = RowsJson(list);
      break;
    }
    case ControlKind::TreeView: state["nodes"] = NodesJson(static_cast<const TreeView&>(control)); break;
    case ControlKind::PageControl: {
      const auto& pages = static_cast<const PageControl&>(control);
      state["value"] = pages.Value();
      state["pages"] = PagesJson(pages);
      break;
    }
    case ControlKind::ProgressBar: {
      const auto& bar = static_cast<const ProgressBar&>(control);
      state["min"] = bar.Min();
      state["max"] = bar.Max();
      state["value"] = bar.Value();
      break;
    }
    case ControlKind::ImageList: {
      Json keys = Json::array();
      for (const ImageEntry& image : static_cast<const velmora::ImageList&>(control).Images())
        keys.push_back(image.key);
      state["keys"] = keys;
      break;
    }
  }
}

}  // namespace

Json ControlJson(const Control& control) {
  Json state;
  state["kind"] = std::string(KindName(control.Kind()));
  state["visible"] = control.Visible();
  state["enabled"] = control.Enabled();
  AddKindData(control, state);
  state["back_color"] = ColourJson(control.BackColour());
  state["fore_color"] = ColourJson(control.ForeColour());
  return state;
}

Json SettingsJson(const WizardSettings& settings) {
  Json json;
  json["FILTER"] = settings.filterPatterns;
  for (const SettingKey& key : ScalarSettingKeys()) {
    if (key.number) {
      json[std::string(key.key)] = key.number(settings);
    } else {
      json[std::string(key.key)] = settings.*(key.text);
    }
  }
  json["FIELDTOREAD"] = settings.fieldsToRead;
  return json;
}

Json StateJson(const WizardContext& ctx, const std::vector<std::string>& messages) {
  Json controls = Json::object();
  for (const Control* control : ctx.form.Controls()) controls[control->Name()] = ControlJson(*control);
  Json state;
  state["format"] = kPlanFormat;
  state["controls"] = std::move(controls);
  state["settings"] = SettingsJson(ctx.Settings);
  state["selection"] = ctx.SelectionList;
  state["run_message"] = ctx.RunMessage;
  state["run_summary"] = ctx.RunSummary;
  state["messages"] = messages;
  state["plan"] = PlanJson(ctx);
  return state;
}

void PrintJson(const Json& json, std::ostream& out) {
  out << json.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void PrintStateJson(const WizardContext& ctx, const std::vector<std::string>& messages, std::ostream& out) {
  PrintJson(StateJson(ctx, messages), out);
}

}  // namespace velmora::dupwiz
