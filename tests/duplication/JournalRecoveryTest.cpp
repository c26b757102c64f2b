#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "cad/DocumentFile.h"
#include "fs/DriveMap.h"
#include "journal/HostName.h"
#include "journal/InstallationJournal.h"
#include "journal/JournalRecord.h"
#include "journal/KillSwitch.h"
#include "journal/ProgressLine.h"
#include "journal/RecoverRun.h"

namespace velmora {
namespace {

namespace fsys = std::filesystem;
using journal::JournalRecord;

TEST(JournalRecord, ReadsWhatWasWrittenAndRefusesDamage) {
  // A path may hold what the line format itself uses.
  const std::string odd = "C:\\A B\\50%\tTAB.SLDPRT";
  const FileIdentity made{7, 12345678901, 40, 1700000000123456789};
  const std::string text =
      journal::PlanText({{"C:\\NEW\\", ""}, {odd, "C:\\S\\P.SLDPRT"}}, "ws-7") +
      journal::StepLine(JournalStep::Made, "C:\\NEW\\", {7, 99}) + journal::StepLine(JournalStep::Copying, odd) +
      journal::StepLine(JournalStep::Made, odd, {7, 12345678901}) + journal::StepLine(JournalStep::Copied, odd, made) +
      journal::StepLine(JournalStep::References, "") + journal::StepLine(JournalStep::Registration, "") +
      journal::StepLine(JournalStep::Registered, odd);
  const JournalRecord record = journal::ParseJournal(text + "ended");  // the last line was cut short
  EXPECT_EQ(record.version, 2);
  EXPECT_EQ(record.host, "ws-7");
  ASSERT_EQ(record.plan.size(), 2u);
  EXPECT_EQ(record.plan[0].path, "C:\\NEW\\");
  EXPECT_EQ(record.plan[0].source, "");
  EXPECT_EQ(record.plan[1].path, odd);
  EXPECT_TRUE(record.planned && record.copied.count(odd) && record.references && record.registration);
  EXPECT_EQ(record.registered, std::vector<std::string>{odd});
  ASSERT_EQ(record.made.size(), 2u);
  EXPECT_TRUE(record.made.at(odd).Unchanged(made));
  EXPECT_TRUE(record.made.at("C:\\NEW\\").SameObject({7, 99}));
  EXPECT_EQ(record.made.at("C:\\NEW\\").size, -1);
  EXPECT_FALSE(record.ended);
  EXPECT_TRUE(journal::ParseJournal(text + journal::EndLine()).ended);
  // What a copy held may come with its making already.
  EXPECT_TRUE(journal::ParseJournal(journal::PlanText({{odd, "C:\\S\\P.SLDPRT"}}, "h") +
                                    journal::StepLine(JournalStep::Made, odd, made))
                  .made.at(odd)
                  .Unchanged(made));
  // Killed before its heading was whole: no plan, nothing made.
  EXPECT_FALSE(journal::ParseJournal("velmora dupli").planned);

  // The journals of the version before, which knew no host and no objects.
  const JournalRecord old = journal::ParseJournal(
      "velmora duplication journal 1\ndir\tC:\\NEW\\\ncopy\tC:\\NEW\\P.SLDPRT\tC:\\S\\P.SLDPRT\nplanned\n"
      "copying\tC:\\NEW\\P.SLDPRT\ncopied\tC:\\NEW\\P.SLDPRT\n");
  EXPECT_EQ(old.version, 1);
  EXPECT_EQ(old.host, "");
  EXPECT_TRUE(old.made.empty());
  EXPECT_EQ(old.copied, std::set<std::string>{"C:\\NEW\\P.SLDPRT"});

  const std::string plan = journal::PlanText({}, "h");
  for (const std::string& damaged : std::vector<std::string>{
           std::string("something else\n"), plan + "frobnicate\n",
           std::string("velmora duplication journal 1\ncopied\tC:\\X\n"), plan + "copied\tC:\\%G1\n",
           std::string("velmora duplication journal 3\nplanned\n"), plan + "made\tC:\\X\t1\n",
           plan + "made\tC:\\X\t1\tinode\n", plan + "made\tC:\\X\t-1\t2\n", plan + "copied\tC:\\X\t10\t20\n",
           std::string("velmora duplication journal 1\nplanned\nmade\tC:\\X\t1\t2\n"),
           std::string("velmora duplication journal 2\ndir\tC:\\X\\\nhost\th\nplanned\n")}) {
    EXPECT_THROW(journal::ParseJournal(damaged), journal::JournalError) << damaged;
  }
}

TEST(KillSwitch, ArmedOnlyByPhaseAndCount) {
  EXPECT_FALSE(journal::KillSwitch("").Armed());
  for (const char* good : {"registration:3", "sync:1", "copy:4:INT", "references:2:TERM"})
    EXPECT_TRUE(journal::KillSwitch(good).Armed()) << good;
  for (const char* bad : {"copy", "copy:", "copy:0", "copy:x", "paint:2", "copy:2x", "copy:2:HUP", "copy:2:"})
    EXPECT_THROW(journal::KillSwitch{bad}, std::invalid_argument) << bad;
  // A sync count runs whatever the phase; the other counts do not see syncs.
  journal::KillSwitch sync("sync:3");
  sync.Enter("copy");
  for (int i = 0; i < 10; ++i) sync.Pass();
  sync.BeforeSync();
  sync.BeforeSync();
  journal::KillSwitch copy("copy:2");
  copy.Enter("copy");
  for (int i = 0; i < 5; ++i) copy.BeforeSync();
  copy.Pass();
  SUCCEED();  // neither process was killed
}

// The line is rewritten only when the share done grows by a percent, and
// cleared at the end.
TEST(ProgressLine, RewritesItsLineByThePercentAndClearsItAtTheEnd) {
  std::ostringstream terminal;
  const journal::RecoveryProgress progress = journal::ProgressLine(terminal);
  for (std::size_t done = 1; done <= 400; ++done) progress(done, 400);
  const std::string text = terminal.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 100 + 2);
  EXPECT_NE(text.find("\rCleaning up an interrupted duplication .....   0 %"), std::string::npos);
  EXPECT_NE(text.find("\rCleaning up an interrupted duplication .....  99 %"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 62), "\r" + std::string(60, ' ') + "\r");
}

// The identity of the object at host, as the system tells it.
FileIdentity StatOf(const fsys::path& host) {
  struct stat info {};
  EXPECT_EQ(::lstat(host.c_str(), &info), 0) << host;
  const bool file = S_ISREG(info.st_mode);
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          file ? static_cast<std::int64_t>(info.st_size) : -1,
          file ? static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec : -1};
}

// A vault on drive C: of a temporary folder, and a run's journal of it.
class RecoverRunTest : public ::testing::Test {
 protected:
  RecoverRunTest() : drives_({{"C:", dir_ / "C"}}) {
    record_.version = 2;
    record_.host = journal::HostName();
    record_.planned = true;
  }

  fsys::path Host(const std::string& relative) const { return dir_ / "C" / relative; }
  void Document(const std::string& relative, const std::string& payload, std::vector<cad::Reference> references = {}) {
    fsys::create_directories(Host(relative).parent_path());
    cad::WriteDocumentFile(Host(relative), {payload, std::move(references)});
  }
  bool Exists(const std::string& relative) const {
    std::error_code ignored;
    return fsys::exists(fsys::symlink_status(Host(relative), ignored));
  }
  // The run made the file or directory now at the Windows path: its journal
  // says so, with what the object holds now.
  void Made(const std::string& windowsPath) {
    std::string relative = windowsPath.substr(3);
    for (char& c : relative)
      if (c == '\\') c = '/';
    record_.made[windowsPath] = StatOf(Host(relative));
  }
  // The run made the copy, and the journal records it whole.
  void Copied(const std::string& windowsPath) {
    Made(windowsPath);
    record_.copied.insert(windowsPath);
  }

  journal::RecoveryOutcome Recover(std::map<std::string, std::int64_t> registered = {}) {
    return journal::RecoverRun(record_, drives_, [&](const std::string& path) -> std::optional<std::int64_t> {
      const auto found = registered.find(path);
      return found == registered.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    });
  }

  test::TempDir dir_;
  fs::DriveMap drives_;
  JournalRecord record_;
};

// Before registration: the objects the run made go; whatever else lies at a
// planned path stays and is named, however much it looks like a copy.
TEST_F(RecoverRunTest, BeforeRegistrationRemovesOnlyTheObjectsTheRunMade) {
  Document("S/A.SLDASM", "assembly");
  Document("S/P.SLDPRT", "part");
  Document("S/Q.SLDPRT", "other part");
  record_.plan = {{"C:\\NEW\\", ""},
                  {"C:\\NEW\\A.SLDASM", "C:\\S\\A.SLDASM"},
                  {"C:\\NEW\\P.SLDPRT", "C:\\S\\P.SLDPRT"},
                  {"C:\\OTHER\\", ""},
                  {"C:\\OTHER\\Q.SLDPRT", "C:\\S\\Q.SLDPRT"},
                  {"C:\\OTHER\\W.SLDPRT", "C:\\S\\Q.SLDPRT"},
                  {"C:\\NEW\\R.SLDPRT", "C:\\S\\R.SLDPRT"},
                  {"C:\\NEW\\E.SLDPRT", "C:\\S\\P.SLDPRT"},
                  {"C:\\NEW\\Z.SLDASM", "C:\\S\\A.SLDASM"},
                  {"C:\\NEW\\G.SLDPRT", "C:\\S\\P.SLDPRT"}};
  fsys::create_directories(Host("NEW"));
  Made("C:\\NEW\\");
  // Recorded whole.
  fsys::copy_file(Host("S/A.SLDASM"), Host("NEW/A.SLDASM"));
  Copied("C:\\NEW\\A.SLDASM");
  // Made, but the crash came before its record as written; its temporary
  // sibling of the same object is the run's too, another's is not.
  fsys::copy_file(Host("S/P.SLDPRT"), Host("NEW/P.SLDPRT"));
  Made("C:\\NEW\\P.SLDPRT");
  fsys::create_hard_link(Host("NEW/P.SLDPRT"), Host("NEW/.P.SLDPRT.a1B2c3"));
  dir_.Write("C/NEW/.P.SLDPRT.x9Y8z7", "another writer's");
  // Made and written, and then a power loss took what was not written
  // through to the disk: the content is gone, or its end reads as zeros.
  fsys::copy_file(Host("S/P.SLDPRT"), Host("NEW/E.SLDPRT"));
  Copied("C:\\NEW\\E.SLDPRT");
  fsys::resize_file(Host("NEW/E.SLDPRT"), 0);
  fsys::copy_file(Host("S/A.SLDASM"), Host("NEW/Z.SLDASM"));
  Made("C:\\NEW\\Z.SLDASM");
  const std::string assembly = dir_.Read("C/S/A.SLDASM");
  dir_.Write("C/NEW/Z.SLDASM", assembly.substr(0, assembly.size() / 2) + std::string(assembly.size() / 4, '\0'));
  // The run's object, but someone wrote something else into it since.
  fsys::copy_file(Host("S/P.SLDPRT"), Host("NEW/G.SLDPRT"));
  Copied("C:\\NEW\\G.SLDPRT");
  dir_.Write("C/NEW/G.SLDPRT", "rewritten by a user");
  // Someone else's files at planned paths: one made after the run's record
  // of that path was lost holds the source's bytes.
  fsys::create_directories(Host("OTHER"));
  fsys::copy_file(Host("S/Q.SLDPRT"), Host("OTHER/Q.SLDPRT"));
  dir_.Write("C/OTHER/W.SLDPRT", "someone's");

  const journal::RecoveryOutcome outcome = Recover();
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.report,
            "left C:\\NEW\\G.SLDPRT: it no longer holds what that run copied\r\n"
            "removed C:\\NEW\\Z.SLDASM\r\n"
            "removed C:\\NEW\\E.SLDPRT\r\n"
            "left C:\\OTHER\\W.SLDPRT: that run has no record of making it\r\n"
            "left C:\\OTHER\\Q.SLDPRT: that run has no record of making it\r\n"
            "removed C:\\NEW\\P.SLDPRT\r\n"
            "removed C:\\NEW\\.P.SLDPRT.a1B2c3\r\n"
            "removed C:\\NEW\\A.SLDASM\r\n"
            "left the directory C:\\OTHER\\: that run has no record of making it");
  EXPECT_EQ(outcome.removedFiles, 5u);
  EXPECT_EQ(outcome.removedDirectories, 0u);  // G stays in it
  EXPECT_EQ(outcome.left, 4u);
  EXPECT_TRUE(Exists("NEW/G.SLDPRT") && Exists("NEW/.P.SLDPRT.x9Y8z7"));
  EXPECT_FALSE(Exists("NEW/A.SLDASM") || Exists("NEW/P.SLDPRT") || Exists("NEW/E.SLDPRT") || Exists("NEW/Z.SLDASM"));
  EXPECT_TRUE(Exists("OTHER/Q.SLDPRT") && Exists("OTHER/W.SLDPRT"));
  EXPECT_TRUE(Exists("S/A.SLDASM") && Exists("S/P.SLDPRT") && Exists("S/Q.SLDPRT"));

  // Once the level is empty it goes, being the one the run made.
  fsys::remove(Host("NEW/G.SLDPRT"));
  fsys::remove(Host("NEW/.P.SLDPRT.x9Y8z7"));
  EXPECT_EQ(Recover().report,
            "left C:\\OTHER\\W.SLDPRT: that run has no record of making it\r\n"
            "left C:\\OTHER\\Q.SLDPRT: that run has no record of making it\r\n"
            "left the directory C:\\OTHER\\: that run has no record of making it\r\n"
            "removed the directory C:\\NEW\\");
  EXPECT_FALSE(Exists("NEW"));
}

// What took the place of the run's objects is never removed: a file made
// again at the path, a copy someone registered, a directory swapped for a
// symlink to a folder outside the drive.
TEST_F(RecoverRunTest, WhatTookThePlaceOfTheRunsObjectsStays) {
  Document("S/P.SLDPRT", "part");
  record_.plan = {{"C:\\NEW\\", ""},
                  {"C:\\NEW\\P.SLDPRT", "C:\\S\\P.SLDPRT"},
                  {"C:\\S\\P_B.SLDPRT", "C:\\S\\P.SLDPRT"},
                  {"C:\\S\\P_C.SLDPRT", "C:\\S\\P.SLDPRT"}};
  fsys::create_directories(Host("NEW"));
  Made("C:\\NEW\\");
  fsys::copy_file(Host("S/P.SLDPRT"), Host("NEW/P.SLDPRT"));
  Copied("C:\\NEW\\P.SLDPRT");
  // The copy removed by hand and made again by another wizard.
  fsys::copy_file(Host("S/P.SLDPRT"), Host("S/P_B.SLDPRT"));
  Copied("C:\\S\\P_B.SLDPRT");
  fsys::remove(Host("S/P_B.SLDPRT"));
  fsys::copy_file(Host("S/P.SLDPRT"), Host("S/P_B.SLDPRT"));
  if (StatOf(Host("S/P_B.SLDPRT")).SameObject(record_.made.at("C:\\S\\P_B.SLDPRT")))
    record_.made.at("C:\\S\\P_B.SLDPRT").inode += 1;  // the file system gave the new file the old inode
  // The run's own copy, which another client registered since.
  fsys::copy_file(Host("S/P.SLDPRT"), Host("S/P_C.SLDPRT"));
  Copied("C:\\S\\P_C.SLDPRT");
  // The new directory swapped for a symlink to a folder outside the drive
  // that holds a file of the copy's name.
  fsys::rename(Host("NEW"), dir_ / "moved away");
  dir_.Write("outside/P.SLDPRT", dir_.Read("C/S/P.SLDPRT"));
  fsys::create_directory_symlink(dir_ / "outside", Host("NEW"));

  const journal::RecoveryOutcome outcome = Recover({{"C:\\S\\P_C.SLDPRT", 41}});
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.report,
            "left C:\\S\\P_C.SLDPRT: it is registered (unique ID 41)\r\n"
            "left C:\\S\\P_B.SLDPRT: that run did not make it\r\n"
            "left the directory C:\\NEW\\: that run did not make it");
  EXPECT_EQ(dir_.Read("outside/P.SLDPRT"), dir_.Read("C/S/P.SLDPRT"));
  EXPECT_TRUE(fsys::exists(dir_ / "moved away" / "P.SLDPRT"));
  EXPECT_TRUE(Exists("S/P_B.SLDPRT") && Exists("S/P_C.SLDPRT") && Exists("NEW"));
}

// A journal of the version before records no objects: a copy is known by
// its record or its source's bytes, never by a start of them with more after.
TEST_F(RecoverRunTest, AVersionOneJournalKnowsCopiesByRecordAndBytes) {
  Document("S/P.SLDPRT", "part");
  record_ = {};
  record_.version = 1;
  record_.planned = true;
  record_.plan = {{"C:\\S\\P_B.SLDPRT", "C:\\S\\P.SLDPRT"},
                  {"C:\\S\\P_C.SLDPRT", "C:\\S\\P.SLDPRT"},
                  {"C:\\S\\P_D.SLDPRT", "C:\\S\\P.SLDPRT"},
                  {"C:\\S\\P_E.SLDPRT", "C:\\S\\P.SLDPRT"}};
  const std::string source = dir_.Read("C/S/P.SLDPRT");
  dir_.Write("C/S/P_B.SLDPRT", "recorded, whatever it holds");
  record_.copied.insert("C:\\S\\P_B.SLDPRT");
  dir_.Write("C/S/P_C.SLDPRT", source);
  dir_.Write("C/S/P_D.SLDPRT", source + "and a user's own bytes after them");
  dir_.Write("C/S/P_E.SLDPRT", source.substr(0, 10));

  const journal::RecoveryOutcome outcome = Recover({{"C:\\S\\P_C.SLDPRT", 5}});
  EXPECT_EQ(outcome.report,
            "removed C:\\S\\P_E.SLDPRT\r\n"
            "left C:\\S\\P_D.SLDPRT: that run did not make it\r\n"
            "left C:\\S\\P_C.SLDPRT: it is registered (unique ID 5)\r\n"
            "removed C:\\S\\P_B.SLDPRT");
  EXPECT_EQ(dir_.Read("C/S/P_D.SLDPRT"), source + "and a user's own bytes after them");
  EXPECT_TRUE(Exists("S/P_C.SLDPRT"));
  EXPECT_FALSE(Exists("S/P_B.SLDPRT") || Exists("S/P_E.SLDPRT"));

  // The same longer file is not what a version 2 journal's copy, never
  // recorded as written, became.
  record_ = {};
  record_.version = 2;
  record_.planned = true;
  record_.plan = {{"C:\\S\\P_D.SLDPRT", "C:\\S\\P.SLDPRT"}};
  record_.made["C:\\S\\P_D.SLDPRT"] = StatOf(Host("S/P_D.SLDPRT"));
  record_.made["C:\\S\\P_D.SLDPRT"].size = -1;
  EXPECT_EQ(Recover().report, "left C:\\S\\P_D.SLDPRT: it no longer holds what that run copied");
  EXPECT_TRUE(Exists("S/P_D.SLDPRT"));
}

// Once registration began: registered copies stay with everything they
// reference, however deep the chain; the rest goes.
TEST_F(RecoverRunTest, AfterRegistrationKeepsRegisteredCopiesAndAllTheyReference) {
  for (const char* name : {"A.SLDASM", "H.SLDPRT", "T.SLDPRT", "K.SLDPRT", "U.SLDPRT"})
    Document(std::string("S/") + name, name);
  record_.references = true;
  record_.registration = true;
  record_.plan = {{"C:\\S\\A_B.SLDASM", "C:\\S\\A.SLDASM"},
                  {"C:\\S\\H_B.SLDPRT", "C:\\S\\H.SLDPRT"},
                  {"C:\\S\\T_B.SLDPRT", "C:\\S\\T.SLDPRT"},
                  {"C:\\S\\K_B.SLDPRT", "C:\\S\\K.SLDPRT"},
                  {"C:\\S\\U_B.SLDPRT", "C:\\S\\U.SLDPRT"}};
  // The registered hub references the shaft (in context, in another case),
  // whose copy references the key's: all three stay. The assembly and the
  // unrelated part were not registered and go.
  Document("S/A_B.SLDASM", "assembly", {{cad::ReferenceKind::Component, "C:\\S\\H_B.SLDPRT", 1, ""}});
  Document("S/H_B.SLDPRT", "hub", {{cad::ReferenceKind::InContext, "c:\\s\\t_b.sldprt", 0, ""}});
  Document("S/T_B.SLDPRT", "shaft", {{cad::ReferenceKind::InContext, "C:\\S\\K_B.SLDPRT", 0, ""}});
  Document("S/K_B.SLDPRT", "key", {{cad::ReferenceKind::InContext, "C:\\S\\H_B.SLDPRT", 0, ""}});
  Document("S/U_B.SLDPRT", "unrelated");
  for (const PlannedCreation& copy : record_.plan) Copied(copy.path);

  const journal::RecoveryOutcome outcome = Recover({{"C:\\S\\H_B.SLDPRT", 17}});
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(outcome.report,
            "registered C:\\S\\H_B.SLDPRT (unique ID 17)\r\n"
            "kept C:\\S\\T_B.SLDPRT: C:\\S\\H_B.SLDPRT references it\r\n"
            "kept C:\\S\\K_B.SLDPRT: C:\\S\\T_B.SLDPRT references it\r\n"
            "removed C:\\S\\U_B.SLDPRT\r\n"
            "removed C:\\S\\A_B.SLDASM");
  std::set<std::string> left;
  for (const auto& entry : fsys::directory_iterator(Host("S"))) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"A.SLDASM", "H.SLDPRT", "T.SLDPRT", "K.SLDPRT", "U.SLDPRT", "H_B.SLDPRT",
                                         "T_B.SLDPRT", "K_B.SLDPRT"}));

  // A copy that stays but cannot be read keeps everything.
  Document("S/A_B.SLDASM", "assembly");
  Copied("C:\\S\\A_B.SLDASM");
  dir_.Write("C/S/H_B.SLDPRT", "garbage");
  const journal::RecoveryOutcome unread = Recover({{"C:\\S\\H_B.SLDPRT", 17}});
  EXPECT_FALSE(unread.complete);
  EXPECT_NE(unread.report.find("cannot read C:\\S\\H_B.SLDPRT"), std::string::npos) << unread.report;
  EXPECT_TRUE(Exists("S/A_B.SLDASM"));
}

// A journal stays locked by its live session: the recovery leaves it alone
// until the session is gone, and a journal of a run that ended only goes.
// A journal of another host is only reported.
TEST_F(RecoverRunTest, LiveAndForeignJournalsAreLeftAlone) {
  const fsys::path folder = dir_ / "journal";
  journal::KillSwitch unarmed("");
  const journal::RegisteredUid none = [](const std::string&) { return std::nullopt; };
  const std::string host = journal::HostName();
  Document("S/P.SLDPRT", "part");
  const std::vector<PlannedCreation> plan{{"C:\\S\\P_B.SLDPRT", "C:\\S\\P.SLDPRT"}};
  {
    journal::InstallationJournal live(folder, drives_, none, unarmed);
    live.Begin(plan);
    fsys::copy_file(Host("S/P.SLDPRT"), Host("S/P_B.SLDPRT"));
    live.Mark(JournalStep::Made, "C:\\S\\P_B.SLDPRT", StatOf(Host("S/P_B.SLDPRT")));
    EXPECT_TRUE(journal::RecoverDeadRuns(folder, drives_, none).empty());
    EXPECT_TRUE(Exists("S/P_B.SLDPRT"));
    live.End();
    EXPECT_TRUE(fsys::is_empty(folder));
  }
  dir_.Write("journal/run-gone01.journal", journal::PlanText(plan, host) + journal::EndLine());
  EXPECT_TRUE(journal::RecoverDeadRuns(folder, drives_, none).empty());
  EXPECT_TRUE(fsys::is_empty(folder));
  EXPECT_TRUE(Exists("S/P_B.SLDPRT"));

  const std::string made = journal::StepLine(JournalStep::Made, "C:\\S\\P_B.SLDPRT", StatOf(Host("S/P_B.SLDPRT")));
  dir_.Write("journal/run-gone02.journal", journal::PlanText(plan, "elsewhere.example") + made);
  std::vector<journal::RecoveredRun> runs = journal::RecoverDeadRuns(folder, drives_, none);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].text.find("is of a duplication on the host elsewhere.example"), std::string::npos) << runs[0].text;
  EXPECT_FALSE(runs[0].complete);
  EXPECT_TRUE(Exists("S/P_B.SLDPRT"));
  EXPECT_TRUE(fsys::exists(folder / "run-gone02.journal"));
  fsys::remove(folder / "run-gone02.journal");

  std::vector<std::pair<std::size_t, std::size_t>> steps;
  dir_.Write("journal/run-gone03.journal", journal::PlanText(plan, host) + made);
  runs = journal::RecoverDeadRuns(folder, drives_, none,
                                  [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); });
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text,
            "A duplication was interrupted; what it had made is removed: 1 file and 0 directories removed.");
  EXPECT_EQ(runs[0].details, "removed C:\\S\\P_B.SLDPRT");
  EXPECT_TRUE(runs[0].complete);
  EXPECT_EQ(steps.back(), std::make_pair(std::size_t{2}, std::size_t{2}));
  EXPECT_TRUE(fsys::is_empty(folder));
  EXPECT_FALSE(Exists("S/P_B.SLDPRT"));
}

}  // namespace
}  // namespace velmora
