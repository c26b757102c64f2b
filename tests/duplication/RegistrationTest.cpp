#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "DuplicationWizard.h"
#include "install/VerifyInstallation.h"
#include "pdm/ConnectionValues.h"

namespace velmora {
namespace {

using test::DuplicationWizard;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

// Rows in the order A1 (assembly), P1 (part), A2 (assembly), P2 (part), then
// the drawing D1 of P1.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "A1", "path": "C:\\S\\A1.SLDASM", "configuration": "Default",
     "components": ["C:\\S\\P1.SLDPRT", "C:\\S\\A2.SLDASM"]},
    {"uid": 1001, "id": "P1", "path": "C:\\S\\P1.SLDPRT", "configuration": "Long",
     "fields": {"DESCRIPTION": "Pin", "MATERIAL": "Steel"}},
    {"uid": 1002, "id": "A2", "path": "C:\\S\\A2.SLDASM", "components": ["C:\\S\\P2.SLDPRT"]},
    {"uid": 1003, "id": "P2", "path": "C:\\S\\P2.SLDPRT"},
    {"uid": 1004, "id": "D1", "path": "C:\\S\\P1-DRAWING.SLDDRW", "views": ["C:\\S\\P1.SLDPRT"]}
  ],
  "projects": ["ALPHA", "BETA"]
})json";

constexpr const char* kA1 = "C:\\S\\A1_Rev1.SLDASM";
constexpr const char* kP1 = "C:\\S\\P1_Rev1.SLDPRT";
constexpr const char* kA2 = "C:\\S\\A2_Rev1.SLDASM";
constexpr const char* kP2 = "C:\\S\\P2_Rev1.SLDPRT";
constexpr const char* kD1 = "C:\\S\\P1-DRAWING_Rev1.SLDDRW";

class Registration : public ::testing::Test {
 protected:
  // The four components selected, registration into BETA and opening on;
  // toggle 14 on before the duplication.
  void Duplicate(DuplicationWizard& w, const std::vector<std::string>& fields = {}) {
    WizardForm& form = w.form();
    form.CopySelected.Click();
    form.Register.SetValue(true);
    form.ProjectBox.SetText("BETA");
    form.OpenAsm.SetValue(true);
    w.ctx().Settings.FIELDTOREAD = fields;
    w.platform().Cad().SetUserPreferenceToggle(14, true);
    w.Simulate();
    ASSERT_EQ(form.ListViewSel.RowCount(), 5u);
    w.Duplicate();
  }

  // The calls on the CAD application other than the reference changes.
  static Lines RegistrationCalls(DuplicationWizard& w) {
    Lines calls;
    for (const std::string& call : w.cad().calls)
      if (!call.starts_with("ReplaceReferencedDocument ")) calls.push_back(call);
    return calls;
  }

  // What the host is left with, however the registration went.
  static void ExpectRestored(DuplicationWizard& w) {
    EXPECT_TRUE(w.platform().Cad().GetUserPreferenceToggle(14));
    EXPECT_EQ(w.platform().Host().Option("NO_INPUT_SAVE_MODE"), "0");
    EXPECT_EQ(w.host().CommandsStartingWith("Option ").back(), "Option NO_INPUT_SAVE_MODE 0");
    EXPECT_TRUE(w.ctx().Duplication.finished);
    EXPECT_TRUE(w.form().IsClosed());
    for (const char* copy : {kA1, kP1, kA2, kP2, kD1})
      EXPECT_TRUE(w.ctx().services.files.FileExists(copy)) << copy << " stays on disk";
  }

  std::filesystem::path Installation() const { return installation_.folder(); }

 private:
  test::ManifestInstallation installation_{kManifest};
};

TEST_F(Registration, SavesPartsThenAssembliesBackwardsThenDrawingsAndOpensTheNewTop) {
  DuplicationWizard w(Installation(), "1000,1001,1002,1003");
  Duplicate(w);

  const DuplicationReport& report = w.ctx().Duplication;
  EXPECT_EQ(report.registered, (Lines{kP1, kP2, kA2, kA1, kD1}));
  EXPECT_TRUE(report.notRegistered.empty());
  EXPECT_EQ(report.opened, kA1);
  EXPECT_EQ(w.host().saved, (Lines{kP1, kP2, kA2, kA1, kD1}));

  Lines expected{"SetUserPreferenceToggle 14 0"};
  const std::pair<const char*, int> order[] = {{kP1, 1}, {kP2, 1}, {kA2, 2}, {kA1, 2}, {kD1, 3}};
  for (const auto& [path, type] : order) {
    const std::string p = path;
    expected.insert(expected.end(), {"OpenDoc " + p + " " + std::to_string(type), "ActivateDoc " + p,
                                     "Save2 " + p, "CloseDoc " + p});
  }
  expected.insert(expected.end(), {"SetUserPreferenceToggle 14 1", std::string("OpenDoc ") + kA1 + " 2",
                                   std::string("ActivateDoc ") + kA1});
  EXPECT_EQ(RegistrationCalls(w), expected);

  // The host's side: the browser minimized, the save mode around the saves,
  // a wait before each save and after each close.
  Lines hostSteps;
  for (const std::string& command : w.host().commands)
    if (command.starts_with("Option ") || command.starts_with("Wait ") || command == "MinimizeBrowser")
      hostSteps.push_back(command);
  Lines steps{"MinimizeBrowser", "Option NO_INPUT_SAVE_MODE 1"};
  for (int i = 0; i < 5; ++i) steps.insert(steps.end(), {"Wait 50", "Wait 100"});
  steps.push_back("Option NO_INPUT_SAVE_MODE 0");
  EXPECT_EQ(hostSteps, steps);
  ExpectRestored(w);
  EXPECT_TRUE(w.platform().Cad().IsOpen(kA1));
  EXPECT_EQ(w.platform().Cad().OpenDocumentCount(), 1u);
  EXPECT_TRUE(w.ui().messages.empty()) << w.ui().messages.front();

  // The new rows carry the project and the source's configuration, and the
  // installation's files and rows agree.
  const auto connection = OpenConnection(w.platform().SqlDatabase(), w.ctx().connection);
  const auto rows = connection->Execute("SELECT PROJECT, CONFIGURATION FROM DOCUMENTS WHERE ID = ?",
                                        {SqlValue(std::string("P1_Rev1"))});
  ASSERT_TRUE(rows->Next());
  EXPECT_EQ(rows->Value("PROJECT"), "BETA");
  EXPECT_EQ(rows->Value("CONFIGURATION"), "Long");
  const install::VerifyReport verify = install::VerifyInstallation(w.platform().Config(), *connection);
  EXPECT_TRUE(verify.Ok()) << verify.problems.front();
}

TEST_F(Registration, WritesTheScriptFileAfreshForEveryDocument) {
  struct Case {
    std::vector<std::string> fields;
    const char* script;  // what the host reads when it saves P1's copy, the first one
  };
  const Case cases[] = {
      {{}, "@CURRENT_PROJECT=BETA\r\nID=P1_Rev1\r\nCONFIGURATION=Long\r\n"},
      {{"DESCRIPTION", "", "MATERIAL"},
       "@CURRENT_PROJECT=BETA\r\nID=P1_Rev1\r\nCONFIGURATION=Long\r\nDESCRIPTION=Pin\r\nMATERIAL=Steel\r\n"},
  };
  for (const Case& c : cases) {
    test::ManifestInstallation installation(kManifest);
    DuplicationWizard w(installation.folder(), "1000,1001,1002,1003");
    Duplicate(w, c.fields);
    ASSERT_EQ(w.host().scripts.size(), 5u);
    EXPECT_EQ(w.host().scripts[0], c.script);
    // P2 has no configuration and no description: its lines carry empty values,
    // and nothing of P1's is left.
    EXPECT_THAT(w.host().scripts[1], ::testing::StartsWith("@CURRENT_PROJECT=BETA\r\nID=P2_Rev1\r\nCONFIGURATION=\r\n"));
    EXPECT_EQ(w.ctx().Duplication.registered.size(), 5u);
  }
}

struct FailureCase {
  const char* what;
  std::function<void(DuplicationWizard&)> fault;
  std::vector<std::string> fields;
  Lines notRegistered;  // "path : reason"
  Lines registered;
  const char* opened;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

class RegistrationFailures : public Registration, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RegistrationFailures, AreReportedAndTheOtherCopiesStillRegistered) {
  const FailureCase& c = GetParam();
  DuplicationWizard w(Installation(), "1000,1001,1002,1003");
  c.fault(w);
  Duplicate(w, c.fields);

  const DuplicationReport& report = w.ctx().Duplication;
  Lines failures;
  for (const RegistrationFailure& failure : report.notRegistered)
    failures.push_back(failure.newPath + " : " + failure.reason);
  EXPECT_EQ(failures, c.notRegistered);
  EXPECT_EQ(report.registered, c.registered);
  EXPECT_EQ(report.opened, c.opened);
  ExpectRestored(w);

  // The window shows the list before it closes.
  std::string text = "These copies were made but not registered in Velmora:";
  for (const std::string& failure : c.notRegistered) text += "\r\n" + failure;
  EXPECT_THAT(w.ui().messages, ::testing::Contains(text));
  // No copy is left open but the new top document.
  EXPECT_EQ(w.platform().Cad().OpenDocumentCount(), std::string(c.opened).empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Registration, RegistrationFailures,
    ::testing::Values(
        FailureCase{"the CAD application cannot open a copy",
                    [](DuplicationWizard& w) { w.cad().refuseOpen = kA1; },
                    {},
                    {std::string(kA1) + " : Cannot open " + kA1 + ": the licence is in use"},
                    {kP1, kP2, kA2, kD1},
                    ""},
        FailureCase{"the CAD application gives no document to save",
                    [](DuplicationWizard& w) { w.cad().noDocument = kD1; },
                    {},
                    {std::string(kD1) + " : Cannot activate " + kD1 + ": no window"},
                    {kP1, kP2, kA2, kA1},
                    kA1},
        FailureCase{"a save fails",
                    [](DuplicationWizard& w) { w.cad().refuseSave = kA1; },
                    {},
                    {std::string(kA1) + " : Saving " + kA1 + ": the vault is off line"},
                    {kP1, kP2, kA2, kD1},
                    kA1}),
    test::NameByWhat<FailureCase>);

TEST_F(Registration, TheHostsOwnReasonNamesEveryCopyItRefused) {
  DuplicationWizard w(Installation(), "1000,1001,1002,1003");
  Duplicate(w, {"NO_SUCH_FIELD"});

  const DuplicationReport& report = w.ctx().Duplication;
  EXPECT_TRUE(report.registered.empty());
  Lines refused;
  for (const RegistrationFailure& failure : report.notRegistered) {
    refused.push_back(failure.newPath);
    EXPECT_THAT(failure.reason, HasSubstr("NO_SUCH_FIELD")) << failure.newPath;
    EXPECT_THAT(failure.reason, HasSubstr(failure.newPath));
  }
  EXPECT_EQ(refused, (Lines{kP1, kP2, kA2, kA1, kD1}));
  EXPECT_EQ(report.opened, kA1);
  ExpectRestored(w);
}

}  // namespace
}  // namespace velmora
