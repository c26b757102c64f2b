#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DuplicationInstallation.h"
#include "Executables.h"
#include "TempDir.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::DuplicationInstallation;
using test::ProcessResult;

constexpr int kPairs = 5;
constexpr std::size_t kSampleDocuments = 12;

// dupwiz duplicates the sample with registration under suffix, each run with
// its own scratch folder so that runs at once share nothing but the installation.
ProcessResult Duplicate(const DuplicationInstallation& installation, const std::string& suffix,
                        const std::filesystem::path& scratch, std::map<std::string, std::string> extra = {}) {
  std::filesystem::create_directories(scratch);
  auto environment = test::IsolatedEnvironment(scratch);
  environment.merge(extra);
  return test::RunProcess(test::DupwizExecutable(),
                          {"--installation", installation.Folder().string(), "--select", "1000", "duplicate",
                           "--suffix", suffix, "--register", "--no-open", "--json"},
                          environment, scratch);
}

// Two runs at once.
std::pair<ProcessResult, ProcessResult> DuplicatePair(const DuplicationInstallation& installation,
                                                      const std::string& first, const std::string& second,
                                                      const std::filesystem::path& scratch) {
  auto a = std::async(std::launch::async, Duplicate, std::cref(installation), first, scratch / "a",
                      std::map<std::string, std::string>{});
  auto b = std::async(std::launch::async, Duplicate, std::cref(installation), second, scratch / "b",
                      std::map<std::string, std::string>{});
  return {a.get(), b.get()};
}

std::size_t RowsNamed(const DuplicationInstallation& installation, const std::string& suffix) {
  return installation.Rows("SELECT UNIQUE_ID FROM DOCUMENTS WHERE FILE_NAME LIKE ?", {"%" + suffix + ".%"}).size();
}

// Two wizards duplicating to different targets at once both succeed, and
// every copy of both is registered: the database's busy handling loses no row.
TEST(ConcurrentDuplicate, DifferentTargetsBothSucceedAndRegisterEveryCopy) {
  const DuplicationInstallation installation(install::SampleManifest());
  const std::size_t rows = installation.DocumentRowCount();
  test::TempDir scratch;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const std::string first = "_A" + std::to_string(pair);
    const std::string second = "_B" + std::to_string(pair);
    const auto [a, b] = DuplicatePair(installation, first, second, scratch / std::to_string(pair));
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    for (const ProcessResult* run : {&a, &b})
      EXPECT_EQ(json::parse(run->out).at("duplication").at("registered").size(), kSampleDocuments) << run->out;
    EXPECT_EQ(RowsNamed(installation, first), kSampleDocuments);
    EXPECT_EQ(RowsNamed(installation, second), kSampleDocuments);
  }
  EXPECT_EQ(installation.DocumentRowCount(), rows + 2 * kSampleDocuments * kPairs);
  const ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out;
}

// Two wizards duplicating to the same target at once: exactly one succeeds,
// the other fails with " already exists ", and what the winner made is whole
// and the loser's own, while nothing of the loser is left.
TEST(ConcurrentDuplicate, SameTargetOneSucceedsTheOtherAlreadyExists) {
  const DuplicationInstallation installation(install::SampleManifest());
  test::TempDir scratch;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const std::string suffix = "_S" + std::to_string(pair);
    const test::FileTree before = installation.Files();
    const auto [a, b] = DuplicatePair(installation, suffix, suffix, scratch / std::to_string(pair));
    ASSERT_TRUE((a.status == 0) != (b.status == 0)) << a.status << " " << a.err << "\n" << b.status << " " << b.err;
    const ProcessResult& winner = a.status == 0 ? a : b;
    const ProcessResult& loser = a.status == 0 ? b : a;
    EXPECT_NE((loser.out + loser.err).find(" already exists "), std::string::npos) << loser.out << loser.err;
    test::ExpectCopiesOnly(installation, before, test::ReportedCopies(json::parse(winner.out)));
    EXPECT_EQ(RowsNamed(installation, suffix), kSampleDocuments);
  }
  EXPECT_TRUE(std::filesystem::is_empty(installation.Folder() / "journal"));
  const ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out;
}

// The session folder of a killed wizard is known as dead at the next start
// and removed; a live session's folder stays.
TEST(ConcurrentDuplicate, KilledSessionFolderIsRemovedAtTheNextStart) {
  const DuplicationInstallation installation(install::SampleManifest());
  const std::filesystem::path temp = installation.Folder() / "tmp";
  const auto folders = [&] {
    std::set<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(temp)) found.insert(entry.path());
    return found;
  };
  // The installation's own platform, which reads its database, is a live session.
  const std::set<std::filesystem::path> live = folders();
  ASSERT_EQ(live.size(), 1u);

  test::TempDir scratch;
  const ProcessResult killed = Duplicate(installation, "_K", scratch / "killed", {{"VELMORA_TEST_KILL_AT", "copy:1"}});
  ASSERT_EQ(killed.status, 128 + 9) << killed.err;
  ASSERT_EQ(folders().size(), 2u);

  const ProcessResult next = installation.Run({"--select", "1000", "state"});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(folders(), live);
}

}  // namespace
}  // namespace velmora
