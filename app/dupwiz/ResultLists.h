#pragma once

#include <array>
#include <string>

#include "form/WizardForm.h"

namespace velmora::dupwiz {

// A result list of the form under the title a reader knows it by.
struct ResultList {
  std::string title;
  const ListView& list;
};

// ListViewSel, ListViewRem and ListViewCld, in that order. The first two have
// no caption on the dialog; the third has ChildLabel's.
inline std::array<ResultList, 3> ResultLists(const WizardForm& form) {
  return {ResultList{"Documents to duplicate", form.ListViewSel},
          ResultList{"Components not duplicated", form.ListViewRem},
          ResultList{form.ChildLabel.Caption(), form.ListViewCld}};
}

}  // namespace velmora::dupwiz
