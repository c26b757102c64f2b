#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DatabaseBackends.h"
#include "DuplicationInstallation.h"
#include "Executables.h"
#include "HostInstallation.h"
#include "OdbcTestSources.h"
#include "TempDir.h"
#include "install/InstallationConfig.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::DatabaseBackend;
using test::ProcessResult;

constexpr std::size_t kSampleDocuments = 12;

// Many wizards registering at once on one database, on SQLite, PostgreSQL and
// PostgreSQL through ODBC: the sample duplicated by real dupwiz processes.
class ConcurrentRegistration : public ::testing::TestWithParam<DatabaseBackend> {
 protected:
  void SetUp() override {
    std::optional<std::filesystem::path> odbcDriver;
    if (GetParam() != DatabaseBackend::Sqlite) {
      const std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
      if (!server) return;
      scratch.emplace(*server);
    }
    if (GetParam() == DatabaseBackend::OdbcPostgres) {
      odbcDriver = test::OdbcDriverOrSkip(test::kPostgresOdbcDriver);
      if (!odbcDriver) return;
    }
    installation.emplace(install::SampleManifest(), [&](const std::filesystem::path& folder) {
      if (!scratch) return;
      test::MoveDatabaseToPostgres(folder, scratch->Login());
      if (!odbcDriver) return;
      install::InstallationConfig config = install::LoadInstallationConfig(folder);
      config.dataSources[config.databaseSource] = test::AddPostgresOdbcDsn(folder, scratch->Login(), *odbcDriver);
      install::WriteInstallationConfig(config);
    });
  }

  // count runs of dupwiz duplicate --register at once, run i with args(i),
  // each with a home of its own.
  std::vector<ProcessResult> DuplicateAtOnce(int count, const std::function<std::vector<std::string>(int)>& args) {
    std::vector<std::future<ProcessResult>> runs;
    for (int i = 0; i < count; ++i) {
      runs.push_back(std::async(std::launch::async, [this, i, &args] {
        const std::filesystem::path home = homes / std::to_string(i);
        std::filesystem::create_directories(home);
        std::vector<std::string> all{"--installation", installation->Folder().string(),
                                     "--select",       "1000",
                                     "duplicate",      "--register",
                                     "--no-open",      "--json"};
        for (std::string& arg : args(i)) all.push_back(std::move(arg));
        return test::RunProcess(test::DupwizExecutable(), all, test::IsolatedEnvironment(home), home);
      }));
    }
    std::vector<ProcessResult> results;
    for (auto& run : runs) results.push_back(run.get());
    return results;
  }

  // (ID, kind) of the document rows whose ID ends in suffix, with their count.
  std::map<std::pair<std::string, std::string>, int> IdsEndingIn(const std::string& suffix) {
    std::map<std::pair<std::string, std::string>, int> ids;
    for (const auto& row : installation->Rows("SELECT ID, T FROM DOCUMENTS")) {
      if (row.at(0).ends_with(suffix)) ++ids[{row.at(0), row.at(1)}];
    }
    return ids;
  }

  // Declared before the installation, so that it is dropped after its logins end.
  std::optional<test::ScratchPostgresDatabase> scratch;
  std::optional<test::DuplicationInstallation> installation;
  test::TempDir homes;
};

// 16 duplications to different targets at once: every copy of each is
// registered, no ID is held twice by one kind, and verify finds the vault
// and the database agreeing.
TEST_P(ConcurrentRegistration, SixteenAtOnceRegisterEveryCopy) {
  if (!installation) return;
  constexpr int kRuns = 16;
  const std::size_t rows = installation->DocumentRowCount();
  const std::vector<ProcessResult> results = DuplicateAtOnce(kRuns, [](int i) {
    return std::vector<std::string>{"--suffix", "_C" + std::to_string(i)};
  });
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    const ProcessResult& run = results[static_cast<std::size_t>(i)];
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const json duplication = json::parse(run.out).at("duplication");
    EXPECT_EQ(duplication.at("registered").size(), kSampleDocuments) << run.out;
    EXPECT_TRUE(duplication.at("not_registered").empty()) << run.out;
  }
  EXPECT_EQ(installation->DocumentRowCount(), rows + kRuns * kSampleDocuments);
  EXPECT_TRUE(installation->Rows("SELECT ID, T FROM DOCUMENTS GROUP BY ID, T HAVING COUNT(*) > 1").empty());
  EXPECT_TRUE(std::filesystem::is_empty(installation->Folder() / "journal"));
  const ProcessResult verify = installation->Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

// 8 duplications with one suffix into different new directories at once: the
// copies' IDs are the same for all, so each is registered exactly once, and
// every other run is refused it with the ID named, at its checks or at the
// registration. Nothing is lost: every copy a run kept is on the disk.
TEST_P(ConcurrentRegistration, EightWithOneSuffixRegisterEachIdOnce) {
  if (!installation) return;
  constexpr int kRuns = 8;
  const std::vector<ProcessResult> results = DuplicateAtOnce(kRuns, [](int i) {
    return std::vector<std::string>{"--suffix", "_S", "--new-dir", "C:\\VAULT\\ROOT " + std::to_string(i)};
  });

  const auto ids = IdsEndingIn("_S");
  EXPECT_EQ(ids.size(), kSampleDocuments);
  for (const auto& [id, count] : ids) EXPECT_EQ(count, 1) << id.first << " " << id.second;

  std::size_t registered = 0;
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    const ProcessResult& run = results[static_cast<std::size_t>(i)];
    // 1 for a run that was refused anything; 0 only for the one that registered all.
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << run.err;
    const json duplication = json::parse(run.out).at("duplication");
    if (!duplication.at("finished").get<bool>()) {
      // Refused at its checks: an ID another run had registered already.
      EXPECT_NE(run.err.find("_S  already exists in the database "), std::string::npos) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, duplication.at("not_registered").empty() ? 0 : 1);
    registered += duplication.at("registered").size();
    for (const json& copy : duplication.at("copies"))
      EXPECT_TRUE(std::filesystem::exists(installation->Host(copy.at("copy").get<std::string>()))) << copy;
    for (const json& refused : duplication.at("not_registered")) {
      const std::string path = refused.at("path").get<std::string>();
      const std::string id = path.substr(path.rfind('\\') + 1, path.rfind('.') - path.rfind('\\') - 1);
      EXPECT_NE(refused.at("reason").get<std::string>().find("the ID " + id + " is already registered"),
                std::string::npos)
          << refused;
    }
    EXPECT_EQ(duplication.at("registered").size() + duplication.at("not_registered").size(), kSampleDocuments);
  }
  EXPECT_EQ(registered, kSampleDocuments);
  for (const auto& row : installation->Rows("SELECT FILE_DIRECTORY, FILE_NAME, ID FROM DOCUMENTS")) {
    if (row.at(2).ends_with("_S")) {
      EXPECT_TRUE(std::filesystem::exists(installation->Host(row.at(0) + row.at(1)))) << row.at(0) << row.at(1);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(installation->Folder() / "journal"));
  const ProcessResult verify = installation->Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrentRegistration,
                         ::testing::Values(DatabaseBackend::Sqlite, DatabaseBackend::Postgres,
                                           DatabaseBackend::OdbcPostgres),
                         test::BackendTestName);

}  // namespace
}  // namespace velmora
