#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DuplicationWizard.h"
#include "RunFailureShown.h"
#include "form/WizardForm.h"
#include "fs/HostTextFile.h"
#include "journal/InstallationJournal.h"
#include "journal/JournalRecord.h"

namespace velmora {
namespace {

using test::DuplicationWizard;
using Lines = std::vector<std::string>;

// An assembly with a part beside it and one in a sub-directory: the copies
// go below C:\NEW\, whose directory levels the run makes too.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\S\\TOP.SLDASM", "components": ["C:\\S\\P1.SLDPRT", "C:\\S\\SUB\\P2.SLDPRT"]},
    {"uid": 1001, "id": "P1", "path": "C:\\S\\P1.SLDPRT"},
    {"uid": 1002, "id": "P2", "path": "C:\\S\\SUB\\P2.SLDPRT"}
  ]
})json";

class DurableCopies : public ::testing::Test {
 protected:
  // The plan of the whole structure below C:\NEW\ with the sources'
  // sub-directories, not opened afterwards.
  static void Plan(DuplicationWizard& w, bool registered) { w.PlanWholeStructure(registered, true); }

  // What the journals of an installation hold now.
  static std::string JournalText(const std::filesystem::path& installation) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(journal::JournalFolder(installation)))
      text += fs::ReadHostFile(entry.path());
    return text;
  }

  // The Windows paths of what is on drive C: now and was not when the wizard
  // opened, sorted.
  static Lines Made(const DuplicationWizard& w) {
    Lines made;
    const auto& before = w.DriveBefore();
    for (const auto& [name, bytes] : w.Drive()) {
      if (before.count(name) > 0) continue;
      std::string path = "C:\\" + name;
      std::replace(path.begin(), path.end(), '/', '\\');
      made.push_back(path);
    }
    return made;
  }
};

// Every file and directory the run made is made durable in one call, after
// the copies were pointed at each other and before registration begins: no
// save has happened and the journal has no registration mark yet. Copies
// that are not registered stay as the run's result, so they are made
// durable too.
TEST_F(DurableCopies, EveryCopyAndDirectoryIsMadeDurableOnceBeforeRegistration) {
  for (const bool registered : {true, false}) {
    SCOPED_TRACE(registered ? "registered" : "not registered");
    const test::ManifestInstallation installation{kManifest};
    DuplicationWizard w(installation.folder(), "1000");
    Plan(w, registered);
    std::vector<Lines> calls;
    std::size_t savesBefore = 99;
    std::string journal;
    w.files().beforeMakeDurable = [&](const std::vector<std::string>& paths) {
      Lines sorted = paths;
      std::sort(sorted.begin(), sorted.end());
      calls.push_back(sorted);
      savesBefore = w.host().saved.size();
      journal = JournalText(installation.folder());
    };
    w.Duplicate();

    ASSERT_EQ(calls.size(), 1u);
    const Lines made = Made(w);
    EXPECT_EQ(calls[0], made);
    EXPECT_EQ(made, (Lines{"C:\\NEW\\", "C:\\NEW\\S\\", "C:\\NEW\\S\\P1_Rev1.SLDPRT", "C:\\NEW\\S\\SUB\\",
                           "C:\\NEW\\S\\SUB\\P2_Rev1.SLDPRT", "C:\\NEW\\S\\TOP_Rev1.SLDASM"}));
    EXPECT_EQ(savesBefore, 0u);
    EXPECT_NE(journal.find(journal::StepLine(JournalStep::References, "")), std::string::npos) << journal;
    EXPECT_EQ(journal.find(journal::StepLine(JournalStep::Registration, "")), std::string::npos) << journal;
    EXPECT_EQ(w.host().saved.size(), registered ? 3u : 0u);
    EXPECT_TRUE(w.form().IsClosed());
  }
}

// Copies that cannot be made durable are not registered: the run is undone
// as a failed copy run, and the form says why.
TEST_F(DurableCopies, ACopyRunWhoseCopiesCannotBeMadeDurableIsUndone) {
  const test::ManifestInstallation installation{kManifest};
  DuplicationWizard w(installation.folder(), "1000");
  Plan(w, true);
  const auto before = w.Drive();
  w.files().beforeMakeDurable = [](const std::vector<std::string>&) {
    throw FileError("Cannot write C:\\NEW\\ through to the disk: Input/output error");
  };
  w.Duplicate();

  test::ExpectRunFailureShown(w.ctx(), "Cannot write C:\\NEW\\ through to the disk: Input/output error");
  EXPECT_EQ(w.Drive(), before);
  EXPECT_TRUE(w.host().saved.empty());
  EXPECT_TRUE(w.host().CommandsStartingWith("MinimizeBrowser").empty());
  EXPECT_TRUE(w.ctx().Duplication.copies.empty());
  EXPECT_FALSE(w.ctx().Duplication.finished);
  EXPECT_FALSE(w.form().IsClosed());
  EXPECT_TRUE(std::filesystem::is_empty(journal::JournalFolder(installation.folder())));
}

// The registrations are made durable once, after the last save and while the
// journal still holds the run's registration; only then does the journal go.
// A run that registers nothing has nothing to make durable.
TEST_F(DurableCopies, TheRegistrationsAreMadeDurableBeforeTheJournalEnds) {
  for (const bool registered : {true, false}) {
    SCOPED_TRACE(registered ? "registered" : "not registered");
    const test::ManifestInstallation installation{kManifest};
    DuplicationWizard w(installation.folder(), "1000");
    Plan(w, registered);
    int calls = 0;
    std::size_t savesBefore = 0;
    std::string journal;
    w.database().beforeMakeDurable = [&] {
      ++calls;
      savesBefore = w.host().saved.size();
      journal = JournalText(installation.folder());
    };
    w.Duplicate();

    EXPECT_EQ(calls, registered ? 1 : 0);
    if (registered) {
      EXPECT_EQ(savesBefore, 3u);
      EXPECT_NE(journal.find(journal::StepLine(JournalStep::Registration, "")), std::string::npos) << journal;
    }
    EXPECT_TRUE(std::filesystem::is_empty(journal::JournalFolder(installation.folder())));
    EXPECT_TRUE(w.form().IsClosed());
    EXPECT_TRUE(w.ui().messages.empty()) << ::testing::PrintToString(w.ui().messages);
  }
}

// Registrations that cannot be made durable are told, and the journal stays:
// the next start, not this run, decides what of it is kept.
TEST_F(DurableCopies, RegistrationsThatCannotBeMadeDurableKeepTheJournal) {
  const test::ManifestInstallation installation{kManifest};
  DuplicationWizard w(installation.folder(), "1000");
  Plan(w, true);
  const std::string failure = "Cannot sync /srv/velmora.db-wal of data source 'VELMORA': Input/output error";
  w.database().beforeMakeDurable = [&] { throw DatabaseError(failure); };
  w.Duplicate();

  EXPECT_EQ(w.ui().messages, Lines{failure});
  EXPECT_EQ(w.host().saved.size(), 3u);
  EXPECT_EQ(Made(w).size(), 6u);
  EXPECT_FALSE(std::filesystem::is_empty(journal::JournalFolder(installation.folder())));
  EXPECT_TRUE(w.form().IsClosed());
}

}  // namespace
}  // namespace velmora
