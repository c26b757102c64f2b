#pragma once

#include <cstddef>
#include <functional>

namespace velmora {

class Control;

// What changed in the model, so that a view can mirror it into its widgets.
enum class Aspect {
  Caption,
  ToolTip,
  Place,
  Font,
  BackColour,
  ForeColour,
  Visible,
  Enabled,
  Align,
  Value,         // option button, check box, page control, progress bar
  Text,          // text box, combo box
  Items,         // list box and combo box entries, any change
  ListIndex,     // list box selection
  Columns,       // list view headers
  RowAdded,      // list view: index is the new row (from 1)
  RowChanged,    // list view: index is the row whose text, tag, icon or sub-item changed
  RowsCleared,   // list view
  NodeAdded,     // tree view: index is the new node (from 1)
  NodeChanged,   // tree view: index is the node whose text, tag, image or expansion changed
  NodesCleared,  // tree view
  Selection,     // tree view: the selected node; index is its number or 0
  ImageList,     // tree or list view: the image list it draws its icons from
  FormShown,     // control is null
  FormClosed,    // control is null
  RunBegun,      // control is null: BeginRun disabled the controls
  RunEnded,      // control is null: EndRun gave them back
};

struct ControlChange {
  const Control* control = nullptr;  // null for the form itself
  Aspect aspect = Aspect::Value;
  std::size_t index = 0;  // row, node or page number where the aspect names one
};

using ChangeObserver = std::function<void(const ControlChange&)>;

}  // namespace velmora
