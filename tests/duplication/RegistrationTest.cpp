#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "DuplicationWizard.h"
#include "form/WizardForm.h"
#include "install/VerifyInstallation.h"
#include "pdm/ConnectionValues.h"
#include "pdm/Database.h"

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

// The expected paths of the copies: each is its source's path with _Rev1 before the extension. No
// test here sets a suffix on the form.
constexpr const char* kA1 = "C:\\S\\A1_Rev1.SLDASM";
constexpr const char* kP1 = "C:\\S\\P1_Rev1.SLDPRT";
constexpr const char* kA2 = "C:\\S\\A2_Rev1.SLDASM";
constexpr const char* kP2 = "C:\\S\\P2_Rev1.SLDPRT";
constexpr const char* kD1 = "C:\\S\\P1-DRAWING_Rev1.SLDDRW";

// The data source of the installation takes options (its lock wait, read only).
void SetDataSourceOptions(const std::filesystem::path& folder, const std::string& options) {
  const std::filesystem::path file = folder / "installation.toml";
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string config = text.str();
  const std::string section = "[data_sources.VELMORA]\n";
  const auto at = config.find(section);
  ASSERT_NE(at, std::string::npos);
  config.insert(at + section.size(), "options = '" + options + "'\n");
  std::ofstream(file, std::ios::trunc) << config;
}

class Registration : public ::testing::Test {
 protected:
  // The four components selected, registration into BETA and opening on;
  // the registration toggle on before the duplication.
  void Duplicate(DuplicationWizard& w, const std::vector<std::string>& fields = {}) {
    WizardForm& form = w.form();
    form.CopySelected.Click();
    form.Register.SetValue(true);
    form.ProjectBox.SetText("BETA");
    form.OpenAsm.SetValue(true);
    w.ctx().Settings.fieldsToRead = fields;
    w.platform().Cad().SetUserPreferenceToggle(UserPreferenceToggle::Registration, true);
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
    EXPECT_TRUE(w.platform().Cad().GetUserPreferenceToggle(UserPreferenceToggle::Registration));
    EXPECT_EQ(w.platform().Host().Option("NO_INPUT_SAVE_MODE"), "0");
    EXPECT_EQ(w.host().CommandsStartingWith("Option ").back(), "Option NO_INPUT_SAVE_MODE 0");
    EXPECT_TRUE(w.ctx().Duplication.finished);
    EXPECT_TRUE(w.form().IsClosed());
    for (const char* copy : {kA1, kP1, kA2, kP2, kD1})
      EXPECT_TRUE(w.ctx().services.files.FileExists(copy)) << copy << " stays on disk";
  }

  std::filesystem::path Installation() const { return installation_.folder(); }

 private:
  // Built anew for every test, since gtest makes one fixture object per test. The wizards are
  // locals of the test bodies, so they are gone before the installation is.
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
    expected.insert(expected.end(),
                    {"OpenDoc " + p + " " + std::to_string(type), "ActivateDoc " + p, "Save2 " + p, "CloseDoc " + p});
  }
  expected.insert(expected.end(), {"SetUserPreferenceToggle 14 1", std::string("OpenDoc ") + kA1 + " 2",
                                   std::string("ActivateDoc ") + kA1});
  EXPECT_EQ(RegistrationCalls(w), expected);

  // The host's side: the browser minimized, the save mode around the saves
  // (the host holding their commits until the end), a wait before each save
  // and after each close.
  Lines hostSteps;
  for (const std::string& command : w.host().commands)
    if (command.starts_with("Option ") || command.starts_with("Wait ") || command == "MinimizeBrowser")
      hostSteps.push_back(command);
  Lines steps{"MinimizeBrowser", "Option NO_INPUT_SAVE_MODE 1", "Option DEFER_REGISTRATION_COMMIT 1"};
  for (int i = 0; i < 5; ++i) steps.insert(steps.end(), {"Wait 50", "Wait 100"});
  steps.insert(steps.end(), {"Option DEFER_REGISTRATION_COMMIT 0", "Option NO_INPUT_SAVE_MODE 0"});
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
    EXPECT_THAT(w.host().scripts[1],
                ::testing::StartsWith("@CURRENT_PROJECT=BETA\r\nID=P2_Rev1\r\nCONFIGURATION=\r\n"));
    EXPECT_EQ(w.ctx().Duplication.registered.size(), 5u);
  }
}

struct FailureCase {
  const char* what;
  // Applied to the wizard before the run starts.
  std::function<void(DuplicationWizard&)> fault;
  std::vector<std::string> fields;
  Lines notRegistered;  // "path : reason"
  Lines registered;
  const char* opened;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

// Takes the parameter through WithParamInterface, so that the cases can reuse the Registration
// fixture and its helpers.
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
  // The message is the heading followed by one line for each failure, in the order of the report.
  for (const std::string& failure : c.notRegistered) text += "\r\n" + failure;
  EXPECT_THAT(w.ui().messages, ::testing::Contains(text));
  // No copy is left open but the new top document.
  EXPECT_EQ(w.platform().Cad().OpenDocumentCount(), std::string(c.opened).empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Registration, RegistrationFailures,
    ::testing::Values(FailureCase{"the CAD application cannot open a copy",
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

// A copy the host refuses after the checks (another client registered a
// part with its ID meanwhile) is reported with the host's reason, and so are
// the links of the copies registered without their row to it: the assembly's
// component and the drawing's view. The other rows are written.
// The host commits the saves together at the end: a commit that fails
// leaves every copy it held not registered, and the user is told the
// database's reason.
TEST_F(Registration, ACommitThatFailsLeavesEachOfItsCopiesNotRegistered) {
  DuplicationWizard w(Installation(), "1000,1001,1002,1003");
  w.host().answer = [](const std::string& command) -> std::optional<long> {
    if (command == "Option DEFER_REGISTRATION_COMMIT 0") throw DatabaseError("disk I/O error");
    return std::nullopt;
  };
  Duplicate(w);

  const DuplicationReport& report = w.ctx().Duplication;
  EXPECT_TRUE(report.registered.empty());
  Lines notRegistered;
  for (const RegistrationFailure& failure : report.notRegistered) {
    notRegistered.push_back(failure.newPath);
    EXPECT_EQ(failure.reason, "the PDM could not commit its registration") << failure.newPath;
  }
  EXPECT_EQ(notRegistered, (Lines{kP1, kP2, kA2, kA1, kD1}));
  EXPECT_THAT(w.ui().messages, ::testing::Contains(HasSubstr("disk I/O error")));
  EXPECT_EQ(w.host().CommandsStartingWith("Option ").back(), "Option NO_INPUT_SAVE_MODE 0");
  EXPECT_EQ(w.platform().Host().Option("NO_INPUT_SAVE_MODE"), "0");
}

TEST_F(Registration, ARefusedCopyIsReportedWithTheLinksToItThatWereNotWritten) {
  DuplicationWizard w(Installation(), "1000,1001,1002,1003");
  w.files().beforeMakeDurable = [&](const std::vector<std::string>&) {
    const auto other = OpenConnection(w.platform().SqlDatabase(), w.ctx().connection);
    other->Execute(
        "INSERT INTO DOCUMENTS (UNIQUE_ID, ID, T, FILE_NAME, FILE_DIRECTORY) "
        "VALUES (5000, 'P1_Rev1', 'P', 'OTHER.SLDPRT', 'C:\\ELSEWHERE\\')");
  };
  Duplicate(w);

  const DuplicationReport& report = w.ctx().Duplication;
  EXPECT_EQ(report.registered, (Lines{kP2, kA2, kA1, kD1}));
  ASSERT_EQ(report.notRegistered.size(), 1u);
  EXPECT_EQ(report.notRegistered[0].newPath, kP1);
  EXPECT_THAT(report.notRegistered[0].reason, HasSubstr("the ID P1_Rev1 is already registered for a part"));
  Lines notWritten;
  for (const CopyLink& link : report.linksNotWritten) notWritten.push_back(link.parentPath + " -> " + link.childPath);
  const Lines expected{std::string(kA1) + " -> " + kP1, std::string(kD1) + " -> " + kP1};
  EXPECT_EQ(notWritten, expected);
  EXPECT_THAT(w.ui().messages,
              ::testing::Contains("These copies were registered without the parent-child row to a copy that is not "
                                  "registered:\r\n" +
                                  expected[0] + "\r\n" + expected[1]));
  ExpectRestored(w);

  // The rows between registered copies are there: A1 holds A2, A2 holds P2.
  const auto connection = OpenConnection(w.platform().SqlDatabase(), w.ctx().connection);
  const auto rows = connection->Execute(
      "SELECT p.ID, c.ID FROM PARENT_CHILD l JOIN DOCUMENTS p ON p.UNIQUE_ID = l.PARENT_UNIQUE_ID "
      "JOIN DOCUMENTS c ON c.UNIQUE_ID = l.CHILD_UNIQUE_ID WHERE p.UNIQUE_ID > 5000 ORDER BY p.ID");
  Lines links;
  while (rows->Next()) links.push_back(rows->Value(std::size_t{0}) + " -> " + rows->Value(1));
  EXPECT_EQ(links, (Lines{"A1_Rev1 -> A2_Rev1", "A2_Rev1 -> P2_Rev1"}));
}

// What would make every registration fail is known before the first copy:
// a carried field the document table lacks (a parameter file older than the
// table), a database that is read only or whose lock another client holds
// past the wait. Nothing is copied, the form is back to the simulation.
TEST_F(Registration, ARegistrationThatCouldNotWriteStopsTheRunBeforeTheFirstCopy) {
  struct Case {
    const char* what;
    std::string options;  // of the data source
    std::vector<std::string> fields;
    bool holdLock = false;
    std::string message;  // what the run's message starts with
  };
  const Case cases[] = {
      {"a carried field the table lacks",
       "",
       {"DESCRIPTION", "NO_SUCH_FIELD"},
       false,
       "The field  NO_SUCH_FIELD  that the copies take from their sources is not a field of the document table  "
       "DOCUMENTS , so no copy could be registered "},
      {"a read-only database",
       "QSQLITE_OPEN_READONLY",
       {},
       false,
       "The database cannot be written, so no copy could be registered: "},
      {"a lock held past the wait",
       "QSQLITE_BUSY_TIMEOUT=200",
       {},
       true,
       "The database cannot be written, so no copy could be registered: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ManifestInstallation installation(kManifest);
    if (!c.options.empty()) SetDataSourceOptions(installation.folder(), c.options);
    DuplicationWizard w(installation.folder(), "1000,1001,1002,1003");
    std::unique_ptr<DatabaseConnection> holder;
    if (c.holdLock) {
      holder = OpenConnection(w.platform().SqlDatabase(), w.ctx().connection);
      holder->BeginWrite();
    }
    const auto before = w.Drive();
    WizardForm& form = w.form();
    form.CopySelected.Click();
    form.Register.SetValue(true);
    form.OpenAsm.SetValue(false);
    w.ctx().Settings.fieldsToRead = c.fields;
    w.Simulate();
    w.Duplicate();
    if (holder) holder->Rollback();

    EXPECT_THAT(w.ctx().RunMessage, ::testing::StartsWith(c.message));
    EXPECT_FALSE(w.ctx().Duplication.finished);
    EXPECT_FALSE(form.IsSimulationValid());
    EXPECT_TRUE(w.host().saved.empty());
    EXPECT_EQ(w.Drive(), before) << "nothing is copied";
  }
}

}  // namespace
}  // namespace velmora
