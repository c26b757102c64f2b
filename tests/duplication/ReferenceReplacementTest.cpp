#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DuplicationWizard.h"
#include "HostInstallation.h"
#include "cad/DocumentFile.h"
#include "form/WizardForm.h"
#include "install/SampleProduct.h"
#include "install/VerifyInstallation.h"
#include "pdm/ConnectionValues.h"
#include "text/UpperCaseKey.h"

namespace velmora {
namespace {

using test::DuplicationWizard;
using Lines = std::vector<std::string>;

// HUB is made in the context of SHAFT and of a washer outside the structure;
// the drawing shows both parts and takes a note from the assembly in context.
// OLD, an assembly of another product, uses HUB too. No parent-child row
// stands for an in-context reference.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\R\\TOP.SLDASM",
     "components": ["C:\\R\\HUB.SLDPRT", "C:\\R\\SHAFT.SLDPRT", "C:\\R\\SHAFT.SLDPRT"]},
    {"uid": 1001, "id": "HUB", "path": "C:\\R\\HUB.SLDPRT",
     "in_context": ["C:\\R\\SHAFT.SLDPRT", "C:\\R\\LIB\\WASHER.SLDPRT"]},
    {"uid": 1002, "id": "SHAFT", "path": "C:\\R\\SHAFT.SLDPRT"},
    {"uid": 1003, "id": "WASHER", "path": "C:\\R\\LIB\\WASHER.SLDPRT"},
    {"uid": 1004, "id": "HUB-DRW", "path": "C:\\R\\HUB-DRAWING.SLDDRW",
     "views": ["C:\\R\\HUB.SLDPRT", "C:\\R\\SHAFT.SLDPRT"], "in_context": ["C:\\R\\TOP.SLDASM"]},
    {"uid": 2000, "id": "OLD", "path": "C:\\R\\OLD.SLDASM", "components": ["C:\\R\\HUB.SLDPRT"]}
  ]
})json";

const char* KindName(cad::ReferenceKind kind) {
  switch (kind) {
    case cad::ReferenceKind::Component: return "component";
    case cad::ReferenceKind::DrawingView: return "view";
    case cad::ReferenceKind::InContext: return "in-context";
  }
  return "?";
}

Lines References(const DuplicationWizard& w, const std::string& path) {
  Lines lines;
  for (const cad::Reference& reference : cad::ReadReferences(w.HostPath(path)))
    lines.push_back(std::string(KindName(reference.kind)) + " " + reference.path);
  return lines;
}

class ReferenceReplacement : public ::testing::Test {
 protected:
  test::ManifestInstallation installation_{kManifest};
};

TEST_F(ReferenceReplacement, EveryReferenceToADuplicatedDocumentNamesItsCopy) {
  DuplicationWizard w(installation_.folder(), "1000");
  w.PlanWholeStructure(false, false);
  w.Duplicate();
  ASSERT_TRUE(w.ctx().Duplication.finished) << w.ctx().RunMessage;

  EXPECT_EQ(References(w, "C:\\R\\TOP_Rev1.SLDASM"),
            (Lines{"component C:\\R\\HUB_Rev1.SLDPRT", "component C:\\R\\SHAFT_Rev1.SLDPRT",
                   "component C:\\R\\SHAFT_Rev1.SLDPRT"}));
  // Both ways of an in-context relation; the washer is not duplicated.
  EXPECT_EQ(References(w, "C:\\R\\HUB_Rev1.SLDPRT"),
            (Lines{"in-context C:\\R\\SHAFT_Rev1.SLDPRT", "in-context C:\\R\\LIB\\WASHER.SLDPRT"}));
  EXPECT_TRUE(References(w, "C:\\R\\SHAFT_Rev1.SLDPRT").empty());
  EXPECT_EQ(
      References(w, "C:\\R\\HUB-DRAWING_Rev1.SLDDRW"),
      (Lines{"view C:\\R\\HUB_Rev1.SLDPRT", "view C:\\R\\SHAFT_Rev1.SLDPRT", "in-context C:\\R\\TOP_Rev1.SLDASM"}));
  // The sources, OLD among them, are as they were.
  EXPECT_TRUE(w.ChangedSources().empty()) << w.ChangedSources().front();
  EXPECT_EQ(References(w, "C:\\R\\OLD.SLDASM"), (Lines{"component C:\\R\\HUB.SLDPRT"}));

  // Every change is made in a copy; the copy of the assembly once for each
  // duplicated component, and the in-context document's copy pointed at the
  // component's copy as well as the other way.
  std::set<std::string> changed;
  std::set<std::pair<std::string, std::string>> inTop;
  for (const std::string& call : w.cad().calls) {
    const std::string arguments = call.substr(call.find(' ') + 1);
    const std::string copy = arguments.substr(0, arguments.find(' '));
    changed.insert(copy);
    if (copy == "C:\\R\\TOP_Rev1.SLDASM") {
      const std::string rest = arguments.substr(copy.size() + 1);
      inTop.insert({rest.substr(0, rest.find(' ')), rest.substr(rest.find(' ') + 1)});
    }
  }
  EXPECT_EQ(changed, (std::set<std::string>{"C:\\R\\TOP_Rev1.SLDASM", "C:\\R\\HUB_Rev1.SLDPRT",
                                            "C:\\R\\SHAFT_Rev1.SLDPRT", "C:\\R\\HUB-DRAWING_Rev1.SLDDRW"}));
  EXPECT_EQ(inTop,
            (std::set<std::pair<std::string, std::string>>{{"C:\\R\\HUB.SLDPRT", "C:\\R\\HUB_Rev1.SLDPRT"},
                                                           {"C:\\R\\SHAFT.SLDPRT", "C:\\R\\SHAFT_Rev1.SLDPRT"}}));
  EXPECT_THAT(w.cad().calls, ::testing::Contains("ReplaceReferencedDocument C:\\R\\SHAFT_Rev1.SLDPRT "
                                                 "C:\\R\\HUB.SLDPRT C:\\R\\HUB_Rev1.SLDPRT"));
  // The in-context queries report nothing to the user, and leave the reports on.
  EXPECT_TRUE(w.ui().messages.empty()) << w.ui().messages.front();
  EXPECT_TRUE(w.ctx().channel.ShowCommandErrors());
}

// The walk knows the copies it has just made are there and writable (each
// is made so): none is looked at again after its copy. The sources, which
// the run did not make, are looked at again; their names are not asked for
// again.
TEST_F(ReferenceReplacement, LooksAgainOnlyAtFilesTheRunDidNotMake) {
  DuplicationWizard w(installation_.folder(), "1000");
  w.PlanWholeStructure(false, false);
  w.host().commands.clear();
  std::vector<std::string> looks;
  std::map<std::string, std::size_t> copiedAt;  // the copy's path, the looks before its copy
  w.files().beforeCopy = [&](std::string_view, std::string_view destination) {
    copiedAt[std::string(destination)] = looks.size();
  };
  w.files().onFileExists = [&](std::string_view path) { looks.emplace_back(path); };
  w.Duplicate();
  ASSERT_TRUE(w.ctx().Duplication.finished) << w.ctx().RunMessage;

  // Nor are the sources' names asked for again: the rows hold them.
  EXPECT_THAT(w.host().commands, ::testing::Not(::testing::Contains(::testing::StartsWith("FetchByUid "))));

  std::size_t lastCopy = 0;
  for (const auto& [copy, at] : copiedAt) lastCopy = std::max(lastCopy, at);
  ASSERT_EQ(copiedAt.size(), 4u);
  for (const CopiedDocument& copy : w.ctx().Duplication.copies) {
    const std::size_t at = copiedAt.at(copy.newPath);
    EXPECT_EQ(std::count(looks.begin() + static_cast<std::ptrdiff_t>(at), looks.end(), copy.newPath), 0)
        << copy.newPath;
    EXPECT_GE(std::count(looks.begin() + static_cast<std::ptrdiff_t>(lastCopy), looks.end(), copy.sourcePath), 1)
        << copy.sourcePath;
  }
}

class SampleDuplication : public ::testing::TestWithParam<test::Backend> {};

TEST_P(SampleDuplication, RegistersCopiesThatNameNoDuplicatedSource) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.path() / "installation";
  test::InstallManifest(folder, install::SampleManifestJson());
  std::optional<test::ScratchPostgresDatabase> scratch;
  if (GetParam() == test::Backend::Postgres) {
    const auto server = test::PostgresTestServerOrSkip();
    if (!server) return;
    scratch.emplace(*server);
    test::MoveDatabaseToPostgres(folder, scratch->Login());
  }
  DuplicationWizard w(folder, "1000");
  w.form().Register.SetValue(true);
  w.form().OpenAsm.SetValue(true);
  w.form().SuffixPrefix.SetText("_B");
  w.Simulate();
  w.Duplicate();
  ASSERT_TRUE(w.ctx().Duplication.finished) << w.ctx().RunMessage;

  std::set<std::string> sources;
  for (const CopiedDocument& copy : w.ctx().Duplication.copies) sources.insert(UpperCaseKey(copy.sourcePath));
  ASSERT_GT(sources.size(), 5u);
  std::size_t references = 0;
  for (const CopiedDocument& copy : w.ctx().Duplication.copies) {
    for (const std::string& reference : References(w, copy.newPath)) {
      ++references;
      EXPECT_FALSE(sources.contains(UpperCaseKey(reference.substr(reference.find(' ') + 1))))
          << copy.newPath << " keeps " << reference;
    }
  }
  EXPECT_GT(references, sources.size());
  EXPECT_TRUE(w.ChangedSources().empty()) << w.ChangedSources().front();

  // Every copy registered (a drawing named like its model shares its new ID),
  // and the installation's files and rows agree.
  EXPECT_EQ(w.ctx().Duplication.registered.size(), w.ctx().Duplication.copies.size());
  EXPECT_TRUE(w.ctx().Duplication.notRegistered.empty()) << w.ctx().Duplication.notRegistered.front().reason;
  EXPECT_EQ(w.ctx().Duplication.opened, w.ctx().Duplication.copies.front().newPath);
  const auto connection = OpenConnection(w.platform().SqlDatabase(), w.ctx().connection);
  const install::VerifyReport verify = install::VerifyInstallation(w.platform().Config(), *connection);
  EXPECT_TRUE(verify.Ok()) << verify.problems.front();
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleDuplication, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         test::BackendName);

}  // namespace
}  // namespace velmora
