#pragma once

#include "form/Control.h"

namespace velmora {

class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string name) : Control(std::move(name), ControlKind::ProgressBar) {}

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  // A value outside Min()..Max() throws std::out_of_range naming the bar, as
  // the toolkit refuses it; fires onChange when the value changes.
  void SetValue(int value);

 private:
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
};

}  // namespace velmora
