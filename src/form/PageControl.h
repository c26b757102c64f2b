#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "form/Control.h"

namespace velmora {

struct TabPage {
  std::string name;
  std::string caption;  // the tab's text, blanks included
};

// A control with tabbed pages; its value is the index (from 0) of the page
// in front.
class PageControl : public Control {
 public:
  explicit PageControl(std::string name) : Control(std::move(name), ControlKind::PageControl) {}

  const std::vector<TabPage>& Pages() const { return pages_; }
  void AddPage(std::string name, std::string caption);
  // The index of the page named name, or -1.
  int PageIndex(const std::string& name) const;

  std::size_t Value() const { return value_; }
  // Brings page index to the front; fires onChange when it changes. An index
  // outside the pages throws std::out_of_range.
  void SetValue(std::size_t index);

 private:
  std::vector<TabPage> pages_;
  std::size_t value_ = 0;
};

}  // namespace velmora
