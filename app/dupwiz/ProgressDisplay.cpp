/*
 * Redraws one terminal line whenever the form reports a change to the bar or to its label's
 * caption, through an observer that the constructor adds and the destructor removes.
 */
#include "ProgressDisplay.h"

#include <fmt/format.h>

namespace velmora::dupwiz {

ProgressDisplay::ProgressDisplay(WizardForm& form, std::ostream& err, bool enabled) : form_(form), err_(err) {
  if (!enabled) return;
  observer_ = form_.AddObserver([this](const ControlChange& change) {
    if (change.control == &form_.PBar || (change.control == &form_.PBarText && change.aspect == Aspect::Caption)) {
      Show();
    }
  });
}

ProgressDisplay::~ProgressDisplay() {
  // A disabled display left this at zero, so it removes no observer and writes no closing line
  // break.
  if (observer_ == 0) return;
  form_.RemoveObserver(observer_);
  if (shownWidth_ > 0) err_ << '\n' << std::flush;
}

void ProgressDisplay::Show() {
  const std::string line = fmt::format("{:3d}% {}", form_.PBar.Value(), form_.PBarText.Caption());
  // Blanks over the rest of a longer line shown before.
  const std::size_t pad = shownWidth_ > line.size() ? shownWidth_ - line.size() : 0;
  err_ << '\r' << line << std::string(pad, ' ') << std::flush;
  shownWidth_ = line.size();
}

}  // namespace velmora::dupwiz
