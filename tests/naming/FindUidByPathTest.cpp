#include "naming/SourceFiles.h"

#include <gtest/gtest.h>

#include "HostInstallation.h"
#include "NamingWizard.h"

namespace velmora {
namespace {

using test::Backend;

// Directories whose names hold the wildcards of LIKE and the escape
// character, beside directories those wildcards would match, and a name
// with an apostrophe.
constexpr const char* kManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\P\\TOP.SLDASM"},
    {"uid": 1001, "id": "AXB", "path": "C:\\AxB\\X.SLDPRT", "file": false},
    {"uid": 1002, "id": "A_B", "path": "C:\\A_B\\Y.SLDPRT", "file": false},
    {"uid": 1003, "id": "PQR", "path": "C:\\PQR\\Z.SLDPRT", "file": false},
    {"uid": 1004, "id": "P%", "path": "C:\\P%\\W.SLDPRT", "file": false},
    {"uid": 1005, "id": "R!S", "path": "C:\\R!_S\\V.SLDPRT", "file": false},
    {"uid": 1006, "id": "ONEIL", "path": "C:\\P\\O'NEIL.SLDPRT", "file": false},
    {"uid": 1007, "id": "DEEP", "path": "C:\\TOP\\SUB\\U.SLDPRT", "file": false}
  ]
})json";

class FindUidByPathTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    const auto installation = dir_ / "installation";
    test::InstallManifest(installation, kManifest);
    if (GetParam() == Backend::Postgres) {
      const auto server = test::PostgresTestServerOrSkip();
      if (!server) return;
      scratch_.emplace(*server);
      test::MoveDatabaseToPostgres(installation, scratch_->Login());
    }
    wizard_.emplace(installation, "1000");
  }

  test::TempDir dir_;
  std::optional<test::ScratchPostgresDatabase> scratch_;
  std::optional<test::NamingWizard> wizard_;
};

TEST_P(FindUidByPathTest, TheDirectoryMatchesOnlyItself) {
  if (!wizard_) return;
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\AxB\\X.SLDPRT", "1001"},    {"C:\\A_B\\X.SLDPRT", ""},  // "_" is no wildcard: C:\AxB\ is another directory
      {"C:\\A_B\\Y.SLDPRT", "1002"},    {"C:\\P%\\Z.SLDPRT", ""},   // nor is "%": C:\PQR\ is another directory
      {"C:\\P%\\W.SLDPRT", "1004"},     {"C:\\R!_S\\V.SLDPRT", "1005"},
      {"C:\\P\\O'NEIL.SLDPRT", "1006"}, {"\\SUB\\U.SLDPRT", "1007"},  // the registered directory ends with it
      {"C:\\SUB\\U.SLDPRT", ""},        {"C:\\P\\NONE.SLDPRT", ""},
  };
  for (const auto& [path, uid] : cases)
    EXPECT_EQ(FindUidByPath(wizard_->ctx().physicalNames, wizard_->run(), path), uid) << path;
}

INSTANTIATE_TEST_SUITE_P(Backends, FindUidByPathTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         test::BackendName);

}  // namespace
}  // namespace velmora
