/*
 * Holds a progress value within the bar's limits, 0 to 100; a refused value throws before anything
 * is stored or reported.
 */
#include "form/ProgressBar.h"

#include <fmt/format.h>

#include <stdexcept>

namespace velmora {

void ProgressBar::SetValue(int value) {
  if (value < min_ || value > max_) {
    throw std::out_of_range(fmt::format("{}: progress {} is outside {} to {}", Name(), value, min_, max_));
  }
  if (value == value_) return;
  value_ = value;
  Notify(Aspect::Value);
  RaiseChange();
}

}  // namespace velmora
