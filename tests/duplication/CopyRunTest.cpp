#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "DuplicationWizard.h"
#include "RunFailureShown.h"
#include "TempDir.h"
#include "form/WizardForm.h"

namespace velmora {
namespace {

using test::DuplicationWizard;
using Lines = std::vector<std::string>;
using Drive = std::map<std::string, std::string>;

// An assembly with a part beside it and one in a sub-directory, and a
// drawing of the first part: four rows to copy.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\S\\TOP.SLDASM", "components": ["C:\\S\\P1.SLDPRT", "C:\\S\\SUB\\P2.SLDPRT"]},
    {"uid": 1001, "id": "P1", "path": "C:\\S\\P1.SLDPRT"},
    {"uid": 1002, "id": "P2", "path": "C:\\S\\SUB\\P2.SLDPRT"},
    {"uid": 1003, "id": "P1-DRW", "path": "C:\\S\\P1-DRAWING.SLDDRW", "views": ["C:\\S\\P1.SLDPRT"]}
  ]
})json";

// Each test on an installation of its own: a duplication changes it.
class CopyRun : public ::testing::Test {
 protected:
  std::filesystem::path Installation() const { return installation_.folder(); }

  // The plan of the whole structure, with registration and opening off.
  // newRoot: the copies go below C:\NEW\ with the original sub-directories.
  static void Plan(DuplicationWizard& w, bool newRoot) { w.PlanWholeStructure(false, newRoot); }

  // The form after a failed run, still open, with nothing kept of the run.
  static void ExpectFailedRun(DuplicationWizard& w, const std::string& message) {
    test::ExpectRunFailureShown(w.ctx(), message);
    EXPECT_FALSE(w.form().IsClosed());
    EXPECT_TRUE(w.ctx().Duplication.copies.empty());
    EXPECT_FALSE(w.ctx().Duplication.finished);
    EXPECT_TRUE(w.host().CommandsStartingWith("MinimizeBrowser").empty());
  }

 private:
  test::ManifestInstallation installation_{kManifest};
};

TEST_F(CopyRun, CopiesEveryRowWritableAndLeavesTheSourcesAsTheyWere) {
  DuplicationWizard w(Installation(), "1000");
  FileServices& files = w.ctx().services.files;
  files.SetAttributes("C:\\S\\P1.SLDPRT", FileAttribute::ReadOnly);
  Plan(w, true);
  const Drive before = w.Drive();
  w.Duplicate();

  EXPECT_TRUE(w.ctx().Duplication.finished);
  Lines copies;
  for (const CopiedDocument& copy : w.ctx().Duplication.copies)
    copies.push_back(copy.sourcePath + " > " + copy.newPath + " | " + copy.sourceUid);
  EXPECT_EQ(copies, (Lines{"C:\\S\\TOP.SLDASM > C:\\NEW\\S\\TOP_Rev1.SLDASM | 1000",
                           "C:\\S\\P1.SLDPRT > C:\\NEW\\S\\P1_Rev1.SLDPRT | 1001",
                           "C:\\S\\SUB\\P2.SLDPRT > C:\\NEW\\S\\SUB\\P2_Rev1.SLDPRT | 1002",
                           "C:\\S\\P1-DRAWING.SLDDRW > C:\\NEW\\S\\P1-DRAWING_Rev1.SLDDRW | 1003"}));
  for (const CopiedDocument& copy : w.ctx().Duplication.copies)
    EXPECT_EQ(files.GetAttributes(copy.newPath) & FileAttribute::ReadOnly, 0) << copy.newPath;
  // Only the read-only copy changed its attribute, not its source.
  EXPECT_NE(files.GetAttributes("C:\\S\\P1.SLDPRT") & FileAttribute::ReadOnly, 0);
  files.SetAttributes("C:\\S\\P1.SLDPRT", 0);

  const Drive after = w.Drive();
  for (const auto& [name, bytes] : before) {
    const auto found = after.find(name);
    ASSERT_NE(found, after.end()) << name;
    EXPECT_EQ(found->second, bytes) << name << " changed";
  }

  // Neither registration nor opening: the browser is minimized and the wizard ends.
  EXPECT_EQ(w.host().CommandsStartingWith("MinimizeBrowser").size(), 1u);
  EXPECT_THAT(w.cad().calls, ::testing::Each(::testing::StartsWith("ReplaceReferencedDocument ")));
  EXPECT_TRUE(w.ctx().Duplication.registered.empty());
  EXPECT_EQ(w.ctx().Duplication.opened, "");
  EXPECT_TRUE(w.form().IsClosed());
  EXPECT_EQ(w.ctx().CadApplication, nullptr);
}

TEST_F(CopyRun, MovesTheBarRowByRowThenAgainThroughTheReferenceWalk) {
  DuplicationWizard w(Installation(), "1000");
  Plan(w, true);
  std::vector<int> values;
  w.form().AddObserver([&](const ControlChange& change) {
    if (change.control == &w.form().PBar && change.aspect == Aspect::Value) values.push_back(w.form().PBar.Value());
  });
  w.Duplicate();

  // Four rows: 25, 50, 75 and never 100; then the walk over three components from 0.
  EXPECT_EQ(values, (std::vector<int>{0, 25, 50, 75, 0, 33, 66}));
  EXPECT_EQ(w.form().PBarText.Caption(), "Copying files  ..... ");
}

// The platform's database, with the connections opened on it and the
// transactions begun and ended on them.
class CountedDatabase : public Database {
 public:
  explicit CountedDatabase(Database& inner) : inner_(inner) {}
  std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string& user,
                                           const std::string& password) override {
    ++opened;
    return std::make_unique<Connection>(inner_.Open(source, user, password), transactions);
  }
  int opened = 0;
  Lines transactions;

 private:
  class Connection : public ForwardingConnection {
   public:
    Connection(std::unique_ptr<DatabaseConnection> inner, Lines& transactions)
        : ForwardingConnection(std::move(inner)), transactions_(transactions) {}
    void Begin() override {
      Note("begin");
      ForwardingConnection::Begin();
    }
    void BeginWrite() override {
      Note("begin write");
      ForwardingConnection::BeginWrite();
    }
    void Commit() override {
      Note("commit");
      ForwardingConnection::Commit();
    }
    void Rollback() override {
      Note("rollback");
      ForwardingConnection::Rollback();
    }

   private:
    void Note(const char* what) { transactions_.emplace_back(what); }
    Lines& transactions_;
  };
  Database& inner_;
};

// The simulation and the copy run each read the database on one connection
// in one read transaction, however many rows they check.
TEST_F(CopyRun, EachRunReadsOneSnapshotOnOneConnection) {
  CountedDatabase* counted = nullptr;
  test::LocalWizard wizard(Installation(), "1000", {.database = test::Keep<Database>(counted)});
  CountedDatabase& database = *counted;
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  WizardForm& form = wizard.ctx.form;
  form.Register.SetValue(false);
  form.OpenAsm.SetValue(false);

  database.opened = 0;
  database.transactions.clear();
  form.testcopy.Click();
  ASSERT_TRUE(form.IsSimulationValid()) << wizard.ctx.RunMessage;
  EXPECT_EQ(database.opened, 1);
  EXPECT_EQ(database.transactions, (Lines{"begin", "rollback"}));

  database.opened = 0;
  database.transactions.clear();
  form.DupAssembly.Click();
  ASSERT_TRUE(wizard.ctx.Duplication.finished) << wizard.ctx.RunMessage;
  EXPECT_EQ(wizard.ctx.Duplication.copies.size(), 4u);
  EXPECT_EQ(database.opened, 1);
  EXPECT_EQ(database.transactions, (Lines{"begin", "rollback"}));
}

// A plan that no longer holds when "Duplicate Document" is pressed: every row
// is checked first, nothing is copied, and the last failing row's message is
// the run's.
struct RowCase {
  const char* what;
  std::function<void(DuplicationWizard&)> spoil;
  const char* message;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.what; }

class FailingRows : public CopyRun, public ::testing::WithParamInterface<RowCase> {};

TEST_P(FailingRows, LeaveNothingCopied) {
  const RowCase& c = GetParam();
  DuplicationWizard w(Installation(), "1000");
  Plan(w, false);
  c.spoil(w);
  const Drive before = w.Drive();
  w.Duplicate();

  ExpectFailedRun(w, c.message);
  EXPECT_EQ(w.Drive(), before);
  EXPECT_TRUE(w.cad().calls.empty());
}

INSTANTIATE_TEST_SUITE_P(CopyRun, FailingRows,
                         ::testing::Values(RowCase{"a file put at the first row's target after the simulation",
                                                   [](DuplicationWizard& w) {
                                                     w.ctx().services.files.WriteText("C:\\S\\TOP_Rev1.SLDASM",
                                                                                      "someone's", TextMode::Write);
                                                   },
                                                   "C:\\S\\TOP_Rev1.SLDASM already exists "},
                                           RowCase{"the first and the third row fail: the third's message",
                                                   [](DuplicationWizard& w) {
                                                     w.ctx().services.files.WriteText("C:\\S\\TOP_Rev1.SLDASM",
                                                                                      "someone's", TextMode::Write);
                                                     // An edit that gives the copy the ID of a registered document.
                                                     w.form().ListViewSel.EditLabel(3, "C:\\S\\ELSEWHERE\\P1.SLDPRT");
                                                   },
                                                   "The ID  P1  already exists in the database "},
                                           RowCase{"a source removed after the simulation",
                                                   [](DuplicationWizard& w) {
                                                     std::filesystem::rename(w.HostPath("C:\\S\\SUB\\P2.SLDPRT"),
                                                                             w.HostPath("C:\\S\\SUB\\P2.KEEP"));
                                                   },
                                                   "The file :  C:\\S\\SUB\\P2.SLDPRT  does not exist "},
                                           RowCase{"a row edited to its own source",
                                                   [](DuplicationWizard& w) {
                                                     w.form().ListViewSel.EditLabel(4, "C:\\S\\P1-DRAWING.SLDDRW");
                                                   },
                                                   "C:\\S\\P1-DRAWING.SLDDRW already exists "}),
                         test::NameByWhat<RowCase>);

// After every row passed its checks: a failure while copying or while the
// references are replaced removes every file and directory the run made.
struct LateCase {
  const char* what;
  std::function<void(DuplicationWizard&)> spoil;
  const char* message;
  Drive leftBehind;  // what is on the drive afterwards that was not before
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.what; }

class LateFailures : public CopyRun, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateFailures, UndoTheRun) {
  const LateCase& c = GetParam();
  DuplicationWizard w(Installation(), "1000");
  Plan(w, true);
  c.spoil(w);
  Drive expected = w.Drive();
  expected.insert(c.leftBehind.begin(), c.leftBehind.end());
  w.Duplicate();

  ExpectFailedRun(w, c.message);
  EXPECT_EQ(w.Drive(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    CopyRun, LateFailures,
    ::testing::Values(
        LateCase{"a file appears at the third row's target just before it is copied",
                 [](DuplicationWizard& w) {
                   w.files().beforeCopy = [&w](std::string_view, std::string_view destination) {
                     if (destination == "C:\\NEW\\S\\SUB\\P2_Rev1.SLDPRT")
                       w.platform().Files().WriteText(destination, "someone's", TextMode::Write);
                   };
                 },
                 "C:\\NEW\\S\\SUB\\P2_Rev1.SLDPRT already exists ",
                 // Someone else's file stays, and so do the directories that hold it.
                 {{"NEW/", ""}, {"NEW/S/", ""}, {"NEW/S/SUB/", ""}, {"NEW/S/SUB/P2_Rev1.SLDPRT", "someone's"}}},
        LateCase{"the disk fills up during the second copy",
                 [](DuplicationWizard& w) {
                   w.files().beforeCopy = [](std::string_view source, std::string_view destination) {
                     if (destination == "C:\\NEW\\S\\P1_Rev1.SLDPRT")
                       throw FileError("Cannot copy " + std::string(source) + " to " + std::string(destination) +
                                       ": No space left on device");
                   };
                 },
                 "Cannot copy C:\\S\\P1.SLDPRT to C:\\NEW\\S\\P1_Rev1.SLDPRT: No space left on device",
                 {}},
        LateCase{"the CAD application refuses to change a reference",
                 [](DuplicationWizard& w) { w.cad().refuseReplaceIn = "C:\\NEW\\S\\TOP_Rev1.SLDASM"; },
                 "The reference to C:\\S\\P1.SLDPRT in C:\\NEW\\S\\TOP_Rev1.SLDASM could not be changed to "
                 "C:\\NEW\\S\\P1_Rev1.SLDPRT : Cannot replace the references in C:\\NEW\\S\\TOP_Rev1.SLDASM: "
                 "the file is locked",
                 {}}),
    test::NameByWhat<LateCase>);

TEST_F(CopyRun, ACopyThatCannotBeRemovedAgainIsNamed) {
  DuplicationWizard w(Installation(), "1000");
  Plan(w, true);
  w.cad().refuseReplaceIn = "C:\\NEW\\S\\TOP_Rev1.SLDASM";
  w.files().beforeRemove = [](std::string_view path) {
    if (path == "C:\\NEW\\S\\P1_Rev1.SLDPRT")
      throw FileError("Cannot delete C:\\NEW\\S\\P1_Rev1.SLDPRT: Permission denied");
  };
  w.Duplicate();

  EXPECT_THAT(w.ctx().RunMessage,
              ::testing::StartsWith("The reference to C:\\S\\P1.SLDPRT in C:\\NEW\\S\\TOP_Rev1.SLDASM"));
  EXPECT_THAT(w.ctx().RunMessage,
              ::testing::EndsWith("\r\nCannot delete C:\\NEW\\S\\P1_Rev1.SLDPRT: Permission denied"));
  // The rest is removed; the copy that stays keeps its directories.
  EXPECT_TRUE(w.ctx().services.files.FileExists("C:\\NEW\\S\\P1_Rev1.SLDPRT"));
  EXPECT_FALSE(w.ctx().services.files.FileExists("C:\\NEW\\S\\TOP_Rev1.SLDASM"));
  EXPECT_FALSE(w.ctx().services.files.DirectoryExists("C:\\NEW\\S\\SUB\\"));
}

// The undo removes only the objects the run made, never through a symlink:
// a new directory swapped for a symlink to a folder outside the drive that
// holds a file of a copy's name, and a copy someone registered meanwhile,
// both stay.
TEST_F(CopyRun, TheUndoLeavesWhatTookThePlaceOfTheRunsObjects) {
  DuplicationWizard w(Installation(), "1000");
  Plan(w, true);
  const std::filesystem::path drive = w.HostPath("C:\\");
  test::TempDir outside;
  outside.Write("S/TOP_Rev1.SLDASM", "not the run's");
  outside.Write("S/SUB/keep.txt", "not the run's either");
  w.files().beforeCopy = [&](std::string_view source, std::string_view destination) {
    if (destination != "C:\\NEW\\S\\P1_Rev1.SLDPRT") return;
    std::filesystem::rename(drive / "NEW" / "S", drive / "moved away");
    std::filesystem::create_directory_symlink(outside / "S", drive / "NEW" / "S");
    throw FileError("Cannot copy " + std::string(source) + " to " + std::string(destination) +
                    ": No space left on device");
  };
  w.Duplicate();
  EXPECT_EQ(w.ctx().RunMessage, "Cannot copy C:\\S\\P1.SLDPRT to C:\\NEW\\S\\P1_Rev1.SLDPRT: No space left on device");
  EXPECT_EQ(outside.Read("S/TOP_Rev1.SLDASM"), "not the run's");
  EXPECT_EQ(outside.Read("S/SUB/keep.txt"), "not the run's either");
  EXPECT_TRUE(std::filesystem::exists(drive / "moved away" / "TOP_Rev1.SLDASM"));
  EXPECT_TRUE(std::filesystem::is_symlink(drive / "NEW" / "S"));

  // A copy with a document row stays, and is named.
  DuplicationWizard second(Installation(), "1000");
  Plan(second, false);
  second.files().beforeCopy = [&](std::string_view source, std::string_view destination) {
    if (destination != "C:\\S\\P1_Rev1.SLDPRT") return;
    auto connection = OpenConnection(second.ctx().services.database, second.ctx().connection);
    connection->Execute("INSERT INTO DOCUMENTS (UNIQUE_ID, FILE_NAME, FILE_DIRECTORY) VALUES (?, ?, ?)",
                        {std::int64_t{4711}, std::string("TOP_Rev1.SLDASM"), std::string("C:\\S\\")});
    throw FileError("Cannot copy " + std::string(source) + ": No space left on device");
  };
  second.Duplicate();
  EXPECT_EQ(second.ctx().RunMessage,
            "Cannot copy C:\\S\\P1.SLDPRT: No space left on device\r\n"
            "C:\\S\\TOP_Rev1.SLDASM stays: it is registered in Velmora");
  EXPECT_TRUE(std::filesystem::exists(second.HostPath("C:\\S\\TOP_Rev1.SLDASM")));
}

// A run that fails as the database goes away cannot ask whether its copies
// were registered meanwhile; it registered none itself, and its own objects
// go rather than stay unregistered with nobody to clean them.
TEST_F(CopyRun, TheUndoRemovesTheRunsObjectsWhenTheDatabaseIsGone) {
  DuplicationWizard w(Installation(), "1000");
  Plan(w, true);
  const Drive before = w.Drive();
  w.files().beforeCopy = [&](std::string_view, std::string_view destination) {
    if (destination != "C:\\NEW\\S\\SUB\\P2_Rev1.SLDPRT") return;
    w.database().beforeOpen = [] { throw DatabaseError("the database server went away"); };
    throw FileError("Cannot copy to " + std::string(destination) + ": the server went away");
  };
  w.Duplicate();
  EXPECT_EQ(w.ctx().RunMessage, "Cannot copy to C:\\NEW\\S\\SUB\\P2_Rev1.SLDPRT: the server went away");
  EXPECT_EQ(w.Drive(), before);
}

// "Cancel" is clicked while the copies are made, as the window takes the
// click between two documents: the run is undone, and the form is given back.
TEST_F(CopyRun, CancelStopsTheCopiesAndGivesTheFormBack) {
  DuplicationWizard w(Installation(), "1000");
  Plan(w, true);
  WizardForm& form = w.form();
  int asked = 0;
  std::vector<std::string> takingInput;
  w.ctx().services.stopRequested = [&] {
    if (++asked == 2) {
      for (const Control* control : form.Controls())
        if (control->TakesInput()) takingInput.push_back(control->Name());
      form.CancelRun.Click();
    }
    return false;
  };
  w.Duplicate();
  EXPECT_EQ(takingInput, std::vector<std::string>{"CancelRun"}) << "nothing but Cancel while the run goes on";
  ExpectFailedRun(w, "The duplication was interrupted");
  EXPECT_EQ(w.Drive(), w.DriveBefore()) << "the copies made before the click are gone";
  EXPECT_FALSE(form.CancelRun.Visible());
  for (const Control* control : std::vector<const Control*>{&form.testcopy, &form.SaveParameters, &form.ExitForm,
                                                            &form.ListViewSel, &form.SuffixPrefix})
    EXPECT_TRUE(control->Enabled()) << control->Name();
  EXPECT_FALSE(form.DupAssembly.Enabled()) << "a new simulation is needed";

  // The next run is not stopped by the click before it.
  w.ctx().services.stopRequested = nullptr;
  w.Simulate();
  w.Duplicate();
  EXPECT_TRUE(w.ctx().Duplication.finished);
}

// A click once registration has begun: the copy in hand is registered, the
// rest is told as not registered, and the wizard ends as after any run.
TEST_F(CopyRun, CancelDuringRegistrationKeepsWhatIsRegisteredAndSaysWhatIsNot) {
  DuplicationWizard w(Installation(), "1000");
  w.PlanWholeStructure(true, true);
  WizardForm& form = w.form();
  w.ctx().services.stopRequested = [&] {
    if (w.host().saved.size() == 1) form.CancelRun.Click();
    return false;
  };
  w.Duplicate();
  EXPECT_TRUE(w.ctx().Duplication.finished);
  EXPECT_EQ(w.ctx().Duplication.registered.size(), 1u);
  ASSERT_EQ(w.ctx().Duplication.notRegistered.size(), 3u);
  for (const RegistrationFailure& failure : w.ctx().Duplication.notRegistered)
    EXPECT_EQ(failure.reason, "The duplication was interrupted") << failure.newPath;
  EXPECT_TRUE(form.IsClosed());
  EXPECT_FALSE(form.CancelRun.Visible());
}

TEST_F(CopyRun, AFailedRunLeavesTheFormReadyForTheNextSimulation) {
  DuplicationWizard w(Installation(), "1000");
  Plan(w, false);
  w.ctx().services.files.WriteText("C:\\S\\TOP_Rev1.SLDASM", "someone's", TextMode::Write);
  w.Duplicate();
  ASSERT_FALSE(w.form().IsSimulationValid());

  w.ctx().services.files.DeleteFile("C:\\S\\TOP_Rev1.SLDASM");
  w.Simulate();
  w.Duplicate();
  EXPECT_TRUE(w.ctx().Duplication.finished);
  EXPECT_EQ(w.ctx().Duplication.copies.size(), 4u);
}

}  // namespace
}  // namespace velmora
