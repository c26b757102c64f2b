// The progress bar and its label on a terminal: one line rewritten in place
// while a run goes, on the error stream only.
#include <string>

#include <gtest/gtest.h>

#include "InProcess.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

TEST(ProgressDisplay, ATerminalSeesTheProgressLineAndPipedOutputStaysClean) {
  test::TempDir scratch;
  const std::filesystem::path sample = scratch / "sample installation";
  install::CreateInstallation(sample, install::SampleManifest());
  const std::vector<std::string> args{"--installation", sample.string(), "--select", "1000", "simulate"};

  const test::ProcessResult piped = test::RunDupwiz(args, scratch.path());
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");

  cli::RunEnvironment terminal;
  terminal.errIsTerminal = true;
  const test::ProcessResult shown = test::RunDupwiz(args, scratch.path(), terminal);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, piped.out);
  // Every state of the line starts at the line's beginning, and the line is
  // ended once the run is over.
  ASSERT_GE(shown.err.size(), 2u);
  EXPECT_EQ(shown.err.front(), '\r') << shown.err;
  EXPECT_EQ(shown.err.back(), '\n') << shown.err;
  EXPECT_EQ(shown.err.find('\n'), shown.err.size() - 1) << shown.err;
  EXPECT_NE(shown.err.find("100% "), std::string::npos) << shown.err;
}

}  // namespace
}  // namespace velmora
