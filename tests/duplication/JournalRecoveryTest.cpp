#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "cad/DocumentFile.h"
#include "fs/DriveMap.h"
#include "journal/InstallationJournal.h"
#include "journal/JournalRecord.h"
#include "journal/KillSwitch.h"
#include "journal/RecoverRun.h"

namespace velmora {
namespace {

namespace fsys = std::filesystem;
using journal::JournalRecord;

TEST(JournalRecord, ReadsWhatWasWrittenAndRefusesDamage) {
  // A path may hold what the line format itself uses.
  const std::string odd = "C:\\A B\\50%\tTAB.SLDPRT";
  const std::string text = journal::PlanText({{"C:\\NEW\\", ""}, {odd, "C:\\S\\P.SLDPRT"}}) +
                           journal::StepLine(JournalStep::Copying, odd) + journal::StepLine(JournalStep::Copied, odd) +
                           journal::StepLine(JournalStep::References, "") +
                           journal::StepLine(JournalStep::Registration, "") +
                           journal::StepLine(JournalStep::Registered, odd);
  const JournalRecord record = journal::ParseJournal(text + "ended");  // the last line was cut short
  ASSERT_EQ(record.plan.size(), 2u);
  EXPECT_EQ(record.plan[0].path, "C:\\NEW\\");
  EXPECT_EQ(record.plan[0].source, "");
  EXPECT_EQ(record.plan[1].path, odd);
  EXPECT_TRUE(record.planned && record.copied.count(odd) && record.references && record.registration);
  EXPECT_EQ(record.registered, std::vector<std::string>{odd});
  EXPECT_FALSE(record.ended);
  EXPECT_TRUE(journal::ParseJournal(text + journal::EndLine()).ended);
  // Killed before its heading was whole: no plan, nothing made.
  EXPECT_FALSE(journal::ParseJournal("velmora dupli").planned);

  for (const std::string& damaged : std::vector<std::string>{std::string("something else\n"),
                                    journal::PlanText({}) + "frobnicate\n",
                                    std::string("velmora duplication journal 1\ncopied\tC:\\X\n"),
                                    journal::PlanText({}) + "copied\tC:\\%G1\n"}) {
    EXPECT_THROW(journal::ParseJournal(damaged), journal::JournalError) << damaged;
  }
}

TEST(KillSwitch, ArmedOnlyByPhaseAndCount) {
  EXPECT_FALSE(journal::KillSwitch("").Armed());
  EXPECT_TRUE(journal::KillSwitch("registration:3").Armed());
  for (const char* bad : {"copy", "copy:", "copy:0", "copy:x", "paint:2", "copy:2x"})
    EXPECT_THROW(journal::KillSwitch{bad}, std::invalid_argument) << bad;
}

// A vault on drive C: of a temporary folder, and a run's plan in it.
class RecoverRunTest : public ::testing::Test {
 protected:
  RecoverRunTest() : drives_({{"C:", dir_ / "C"}}) {}

  fsys::path Host(const std::string& relative) const { return dir_ / "C" / relative; }
  void Document(const std::string& relative, const std::string& payload, std::vector<cad::Reference> references = {}) {
    fsys::create_directories(Host(relative).parent_path());
    cad::WriteDocumentFile(Host(relative), {payload, std::move(references)});
  }
  bool Exists(const std::string& relative) const { return fsys::exists(Host(relative)); }

  journal::RecoveryOutcome Recover(const JournalRecord& record, std::map<std::string, std::int64_t> registered = {}) {
    return journal::RecoverRun(record, drives_, [&](const std::string& path) -> std::optional<std::int64_t> {
      const auto found = registered.find(path);
      return found == registered.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    });
  }

  test::TempDir dir_;
  fs::DriveMap drives_;
};

// Before registration: what the run made goes, what it cannot know as its own
// stays and is named, and a level goes only when it is empty.
TEST_F(RecoverRunTest, BeforeRegistrationRemovesOnlyWhatTheRunMade) {
  Document("S/A.SLDASM", "assembly");
  Document("S/P.SLDPRT", "part");
  Document("S/Q.SLDPRT", "other part");
  JournalRecord record;
  record.planned = true;
  record.plan = {{"C:\\NEW\\", ""},
                 {"C:\\NEW\\A.SLDASM", "C:\\S\\A.SLDASM"},
                 {"C:\\NEW\\P.SLDPRT", "C:\\S\\P.SLDPRT"},
                 {"C:\\OTHER\\", ""},
                 {"C:\\OTHER\\Q.SLDPRT", "C:\\S\\Q.SLDPRT"},
                 {"C:\\OTHER\\W.SLDPRT", "C:\\S\\Q.SLDPRT"},
                 {"C:\\NEW\\R.SLDPRT", "C:\\S\\R.SLDPRT"},
                 {"C:\\NEW\\E.SLDPRT", "C:\\S\\P.SLDPRT"},
                 {"C:\\NEW\\Z.SLDASM", "C:\\S\\A.SLDASM"}};
  // Recorded as copied, its references changed since.
  Document("NEW/A.SLDASM", "assembly", {{cad::ReferenceKind::Component, "C:\\NEW\\P.SLDPRT", 1, ""}});
  record.copied.insert("C:\\NEW\\A.SLDASM");
  // Made, but the crash came before its record: it holds its source's bytes.
  fsys::copy_file(Host("S/P.SLDPRT"), Host("NEW/P.SLDPRT"));
  dir_.Write("C/NEW/.P.SLDPRT.a1B2c3", "half a copy");
  // Made and not recorded, and then a power loss took what was not written
  // through to the disk: the content is gone, or its end reads as zeros.
  dir_.Write("C/NEW/E.SLDPRT", "");
  const std::string assembly = dir_.Read("C/S/A.SLDASM");
  dir_.Write("C/NEW/Z.SLDASM", assembly.substr(0, assembly.size() / 2) + std::string(assembly.size() / 4, '\0'));
  // Someone else's files at planned paths, longer than the source and shorter.
  Document("OTHER/Q.SLDPRT", "not the source's bytes");
  dir_.Write("C/OTHER/W.SLDPRT", "someone's");

  const journal::RecoveryOutcome outcome = Recover(record);
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.report,
            "removed C:\\NEW\\Z.SLDASM\r\n"
            "removed C:\\NEW\\E.SLDPRT\r\n"
            "left C:\\OTHER\\W.SLDPRT: that run did not make it\r\n"
            "left C:\\OTHER\\Q.SLDPRT: that run did not make it\r\n"
            "removed C:\\NEW\\P.SLDPRT\r\n"
            "removed C:\\NEW\\A.SLDASM\r\n"
            "removed the directory C:\\NEW\\");
  EXPECT_FALSE(Exists("NEW"));
  EXPECT_TRUE(Exists("OTHER/Q.SLDPRT") && Exists("OTHER/W.SLDPRT"));
  EXPECT_TRUE(Exists("S/A.SLDASM") && Exists("S/P.SLDPRT") && Exists("S/Q.SLDPRT"));
}

// Once registration began: registered copies stay with what they reference;
// the rest goes.
TEST_F(RecoverRunTest, AfterRegistrationKeepsRegisteredCopiesAndWhatTheyReference) {
  Document("S/H.SLDPRT", "hub");
  Document("S/T.SLDPRT", "shaft");
  Document("S/A.SLDASM", "assembly");
  JournalRecord record;
  record.planned = true;
  record.references = true;
  record.registration = true;
  record.plan = {{"C:\\S\\A_B.SLDASM", "C:\\S\\A.SLDASM"},
                 {"C:\\S\\H_B.SLDPRT", "C:\\S\\H.SLDPRT"},
                 {"C:\\S\\T_B.SLDPRT", "C:\\S\\T.SLDPRT"}};
  for (const PlannedCreation& copy : record.plan) record.copied.insert(copy.path);
  Document("S/A_B.SLDASM", "assembly",
           {{cad::ReferenceKind::Component, "C:\\S\\H_B.SLDPRT", 1, ""},
            {cad::ReferenceKind::Component, "C:\\S\\T_B.SLDPRT", 2, ""}});
  Document("S/H_B.SLDPRT", "hub", {{cad::ReferenceKind::InContext, "c:\\s\\t_b.sldprt", 0, ""}});
  Document("S/T_B.SLDPRT", "shaft");

  const journal::RecoveryOutcome outcome = Recover(record, {{"C:\\S\\H_B.SLDPRT", 17}});
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.report,
            "registered C:\\S\\H_B.SLDPRT (unique ID 17)\r\n"
            "kept C:\\S\\T_B.SLDPRT: C:\\S\\H_B.SLDPRT references it\r\n"
            "removed C:\\S\\A_B.SLDASM");
  EXPECT_TRUE(Exists("S/H_B.SLDPRT") && Exists("S/T_B.SLDPRT"));
  EXPECT_FALSE(Exists("S/A_B.SLDASM"));

  // A copy that stays but cannot be read keeps everything.
  Document("S/A_B.SLDASM", "assembly");
  dir_.Write("C/S/H_B.SLDPRT", "garbage");
  const journal::RecoveryOutcome unread = Recover(record, {{"C:\\S\\H_B.SLDPRT", 17}});
  EXPECT_FALSE(unread.complete);
  EXPECT_NE(unread.report.find("cannot read C:\\S\\H_B.SLDPRT"), std::string::npos) << unread.report;
  EXPECT_TRUE(Exists("S/A_B.SLDASM"));
}

// A journal stays locked by its live session: the recovery leaves it alone
// until the session is gone, and a journal of a run that ended only goes.
TEST_F(RecoverRunTest, LiveJournalsAreLeftAlone) {
  const fsys::path folder = dir_ / "journal";
  journal::KillSwitch unarmed("");
  const journal::RegisteredUid none = [](const std::string&) { return std::nullopt; };
  Document("S/P.SLDPRT", "part");
  {
    journal::InstallationJournal live(folder, drives_, none, unarmed);
    live.Begin({{"C:\\S\\P_B.SLDPRT", "C:\\S\\P.SLDPRT"}});
    fsys::copy_file(Host("S/P.SLDPRT"), Host("S/P_B.SLDPRT"));
    live.Mark(JournalStep::Copied, "C:\\S\\P_B.SLDPRT");
    EXPECT_TRUE(journal::RecoverDeadRuns(folder, drives_, none).empty());
    EXPECT_TRUE(Exists("S/P_B.SLDPRT"));
    live.End();
    EXPECT_TRUE(fsys::is_empty(folder));
  }
  dir_.Write("journal/run-gone01.journal", journal::PlanText({{"C:\\S\\P_B.SLDPRT", "C:\\S\\P.SLDPRT"}}) +
                                               journal::EndLine());
  EXPECT_TRUE(journal::RecoverDeadRuns(folder, drives_, none).empty());
  EXPECT_TRUE(fsys::is_empty(folder));
  EXPECT_TRUE(Exists("S/P_B.SLDPRT"));

  dir_.Write("journal/run-gone02.journal", journal::PlanText({{"C:\\S\\P_B.SLDPRT", "C:\\S\\P.SLDPRT"}}));
  const std::vector<journal::RecoveredRun> runs = journal::RecoverDeadRuns(folder, drives_, none);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].report, "A duplication was interrupted; what it had made is removed:\r\nremoved C:\\S\\P_B.SLDPRT");
  EXPECT_TRUE(runs[0].complete);
  EXPECT_TRUE(fsys::is_empty(folder));
}

}  // namespace
}  // namespace velmora
