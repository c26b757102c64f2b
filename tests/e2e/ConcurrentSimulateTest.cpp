/*
 * Runs the wizard's simulate command as separate processes, first alone and then in parallel
 * batches, and compares exit status and printed output with the lone runs. Each process gets a
 * home folder of its own, so the generated installation is what they share. At the end the
 * installation's temporary folder must be empty.
 */
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Executables.h"
#include "RunProcess.h"
#include "TempDir.h"
#include "install/Generator.h"

namespace velmora {
namespace {

using test::ProcessResult;

// Two wizards on one installation at once, each planning a different
// document: each must print what it prints alone, so neither may read the
// answers the host wrote for the other.
TEST(ConcurrentSimulate, PairsOnOneInstallationPrintWhatLoneRunsPrint) {
  test::TempDir scratch;
  install::GeneratorOptions options;
  options.levels = {2, 10, 10};
  options.reuse = 5;
  options.drawingsPerAssembly = 1;
  const std::filesystem::path installation = scratch / "installation";
  install::GenerateInstallation(installation, options);

  const auto simulate = [&](const std::string& uid, const std::string& name) {
    const std::filesystem::path home = scratch / name;
    std::filesystem::create_directories(home);
    return test::RunProcess(test::DupwizExecutable(),
                            {"--installation", installation.string(), "--select", uid, "simulate"},
                            test::IsolatedEnvironment(home), home);
  };
  const ProcessResult top = simulate("1000", "lone top");
  const ProcessResult assembly = simulate("1001", "lone assembly");
  ASSERT_EQ(top.status, 0) << top.err;
  ASSERT_EQ(assembly.status, 0) << assembly.err;
  // If both documents printed the same, a run that read the other's answers would go unnoticed.
  ASSERT_NE(top.out, assembly.out);

  constexpr int kPairs = 20;
  // Twenty pairs, four at a time, make five batches of eight processes.
  constexpr int kPairsAtOnce = 4;
  int differing = 0;
  for (int first = 0; first < kPairs; first += kPairsAtOnce) {
    std::vector<std::future<ProcessResult>> tops, assemblies;
    for (int pair = first; pair < first + kPairsAtOnce; ++pair) {
      // The async policy starts each run at once; a deferred one would wait for get and nothing
      // would overlap.
      tops.push_back(std::async(std::launch::async, simulate, "1000", "top " + std::to_string(pair)));
      assemblies.push_back(std::async(std::launch::async, simulate, "1001", "assembly " + std::to_string(pair)));
    }
    // Waiting for both runs of every pair here ends the batch before the next one starts.
    for (std::size_t i = 0; i < tops.size(); ++i) {
      const ProcessResult a = tops[i].get();
      const ProcessResult b = assemblies[i].get();
      if (a.status != 0 || a.out != top.out || b.status != 0 || b.out != assembly.out) {
        ++differing;
        // The number counts over all batches: index 2 in the batch starting at 8 is pair 10. The
        // loop goes on, so every differing pair is reported.
        ADD_FAILURE() << "pair " << first + static_cast<int>(i) << " differs from the lone runs:\n" << a.err << b.err;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  // Every session took its temporary folder away with it.
  EXPECT_TRUE(std::filesystem::is_empty(installation / "tmp"));
}

}  // namespace
}  // namespace velmora
