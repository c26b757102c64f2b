/*
 * Keeps an ordered list of tabbed pages and the number of the one in front. A valid new number is
 * stored first, then reported through Notify and RaiseChange, so listeners already read the new
 * page.
 */
#include "form/PageControl.h"

#include <fmt/format.h>

#include <stdexcept>

namespace velmora {

void PageControl::AddPage(std::string name, std::string caption) {
  pages_.push_back(TabPage{std::move(name), std::move(caption)});
}

int PageControl::PageIndex(const std::string& name) const {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void PageControl::SetValue(std::size_t index) {
  if (index >= pages_.size()) {
    throw std::out_of_range(fmt::format("{}: no page {} (it has {})", Name(), index, pages_.size()));
  }
  // The range check comes first, so with no pages even index 0 throws, although Value() is 0.
  if (index == value_) return;
  value_ = index;
  Notify(Aspect::Value);
  RaiseChange();
}

}  // namespace velmora
