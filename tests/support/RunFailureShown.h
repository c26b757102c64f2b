#pragma once

#include <string>

#include <gtest/gtest.h>

#include "form/WizardForm.h"
#include "wizard/WizardContext.h"

namespace velmora::test {

// The form after a failed simulation or duplication: the message in red on
// the "Reports" page and a new simulation needed before the duplication.
inline void ExpectRunFailureShown(const WizardContext& ctx, const std::string& message) {
  const WizardForm& form = ctx.form;
  EXPECT_EQ(ctx.RunMessage, message);
  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation error  :\r\n" + message);
  EXPECT_EQ(form.ErrorBox.ForeColour(), colours::Red);
  EXPECT_FALSE(form.IsSimulationValid());
  EXPECT_EQ(form.DupAssembly.BackColour(), colours::Red);
  EXPECT_EQ(form.testcopy.BackColour(), colours::Green);
  EXPECT_EQ(form.MultiPage2.Value(), 1u);
}

}  // namespace velmora::test
