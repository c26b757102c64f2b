#pragma once

#include <ostream>
#include <string>

#include "form/WizardForm.h"

namespace velmora::dupwiz {

// Mirrors the form's progress bar and its label on a terminal, one line that
// is rewritten in place, for as long as it lives. Off when the stream is no
// terminal, so that piped output stays clean.
class ProgressDisplay {
 public:
  ProgressDisplay(WizardForm& form, std::ostream& err, bool enabled);
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

 private:
  void Show();

  WizardForm& form_;
  std::ostream& err_;
  int observer_ = 0;
  std::size_t shownWidth_ = 0;
};

}  // namespace velmora::dupwiz
