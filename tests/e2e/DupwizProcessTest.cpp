// What only the real dupwiz process shows: its standard output on a full
// disk, and the process's own environment read by the window's toolkit.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Executables.h"
#include "RunProcess.h"
#include "TempDir.h"

namespace velmora {
namespace {

using test::ProcessResult;

// One sample installation for every test of the suite: it is only read.
class DupwizProcess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new test::TempDir();
    const ProcessResult init = test::RunProcess(test::VaultExecutable(), {"init", Sample().string(), "--sample"},
                                                test::IsolatedEnvironment(scratch_->path()), scratch_->path());
    ASSERT_EQ(init.status, 0) << init.err;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static std::filesystem::path Sample() { return *scratch_ / "sample installation"; }

  static test::TempDir* scratch_;
  test::TempDir home_;
};

test::TempDir* DupwizProcess::scratch_ = nullptr;

// Output that cannot be written is no result: the status is not 0 and the
// reason is told.
TEST_F(DupwizProcess, AnOutputThatCannotBeWrittenIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  for (const char* format : {"", "--json"}) {
    SCOPED_TRACE(format);
    const std::string line =
        "exec \"$0\" --installation \"$1\" --select 1000 state " + std::string(format) + " >/dev/full";
    const ProcessResult run =
        test::RunProcess("/bin/sh", {"-c", line, test::DupwizExecutable().string(), Sample().string()},
                         test::IsolatedEnvironment(home_.path()), home_.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "dupwiz: write error: No space left on device\n");
  }
}

TEST_F(DupwizProcess, TheWindowWithoutADisplayIsAUsageError) {
  std::map<std::string, std::string> environment = test::IsolatedEnvironment(home_.path());
  environment.erase("QT_QPA_PLATFORM");
  const ProcessResult run =
      test::RunProcess(test::DupwizExecutable(), {"--installation", Sample().string(), "--select", "1000", "gui"},
                       environment, home_.path());
  EXPECT_EQ(run.status, 2);
#ifdef VELMORA_WITH_QT
  EXPECT_EQ(run.err,
            "dupwiz: gui: no display to open the window on: set DISPLAY, run it under xvfb-run, or set "
            "QT_QPA_PLATFORM=offscreen\n");
#else
  // A dupwiz without its window says so before it looks for a display.
  EXPECT_EQ(run.err, "dupwiz: this dupwiz was built without its window (VELMORA_BUILD_QT=OFF); use \"state\"\n");
#endif
}

}  // namespace
}  // namespace velmora
