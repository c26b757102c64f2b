/*
 * Exercises the journal of finished runs: several threads add records to one folder, then the
 * records are read back singly and as a list, and one is marked undone. SampleRecord is rebuilt
 * from the user text alone, so a reader can compute what a given thread must have written. The
 * second test plants a record cut short by hand and expects the error to name it. Each test has a
 * TempDir of its own, so run numbers start at 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "journal/JournalRecord.h"
#include "journal/RunFolder.h"

namespace velmora::test {
namespace {

namespace fsys = std::filesystem;
using journal::RunObject;
using journal::RunRecord;

// The objects are a folder without a source, a copy with a unique id and a copy without one. Their
// paths hold a tab, a line feed, a percent sign and non-ASCII letters, which a line-based text
// format must carry through unharmed.
RunRecord SampleRecord(const std::string& user) {
  RunRecord record;
  record.user = user;
  record.when = "2027-01-02T10:55:00Z";
  record.host = "workstation";
  record.sourceTop = "C:\\VAULT\\Pump 100% \t€Ω\\PUMP.SLDASM";
  record.newTop = "C:\\NEW\\PUMP_B.SLDASM";
  record.objects = {{"C:\\NEW\\", "", {7, 11, -1, -1}, ""},
                    {"C:\\NEW\\PUMP_B.SLDASM", record.sourceTop, {7, 12, 1174, 1798888011230374653}, "2221"},
                    {"C:\\NEW\\日本\nBOLT_B.SLDPRT", "C:\\BOLT.SLDPRT", {7, 13, 356, 1}, ""}};
  return record;
}

// The sizes are asserted before the loop because it indexes both lists with the same i. A failed
// ASSERT returns from this helper, not from the calling test.
void ExpectSame(const RunRecord& read, const RunRecord& written) {
  EXPECT_EQ(read.user, written.user);
  EXPECT_EQ(read.sourceTop, written.sourceTop);
  ASSERT_EQ(read.objects.size(), written.objects.size());
  for (std::size_t i = 0; i < read.objects.size(); ++i) {
    EXPECT_EQ(read.objects[i].path, written.objects[i].path);
    EXPECT_EQ(read.objects[i].source, written.objects[i].source);
    EXPECT_TRUE(read.objects[i].identity.Unchanged(written.objects[i].identity));
    EXPECT_EQ(read.objects[i].uniqueId, written.objects[i].uniqueId);
  }
}

// Wizards that finish at once each get a number of their own, and each
// record reads back as written, whatever its paths hold.
TEST(RunFolderTest, RunsAddedAtOnceGetNumbersOfTheirOwn) {
  TempDir installation;
  const fsys::path folder = journal::RunFolder(installation.path());
  constexpr int kThreads = 8;
  constexpr int kEach = 5;
  std::vector<std::vector<int>> numbers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The outer vector is sized before any thread starts and thread t appends to numbers[t]
      // alone, so the lists need no lock.
      for (int i = 0; i < kEach; ++i) numbers[t].push_back(journal::AddRun(folder, SampleRecord(std::to_string(t))));
    });
  for (std::thread& thread : threads) thread.join();

  std::set<int> all;
  for (int t = 0; t < kThreads; ++t)
    for (const int number : numbers[t]) {
      EXPECT_TRUE(all.insert(number).second) << number << " given twice";
      ExpectSame(journal::ReadRun(folder, number), SampleRecord(std::to_string(t)));
    }
  EXPECT_EQ(all.size(), std::size_t{kThreads * kEach});
  // Forty different positive numbers whose highest is 40 can only be 1 to 40, so this also rules
  // out gaps.
  EXPECT_EQ(*all.rbegin(), kThreads * kEach);
  // Nothing but the records is left.
  EXPECT_EQ(std::distance(fsys::directory_iterator(folder), fsys::directory_iterator()), kThreads * kEach);

  journal::MarkUndone(folder, 3);
  const std::vector<RunRecord> runs = journal::ReadRuns(folder);
  ASSERT_EQ(runs.size(), std::size_t{kThreads * kEach});
  // The list comes in ascending order of number, so run 3 sits at index 2 and its neighbour at
  // index 3 must stay unmarked.
  EXPECT_EQ(runs[2].number, 3);
  EXPECT_FALSE(runs[2].undone.empty());
  EXPECT_TRUE(runs[3].undone.empty());
  // Two of the three sample objects have a source, and one of those has a unique id.
  EXPECT_EQ(runs[2].Copies(), 2u);
  EXPECT_EQ(runs[2].Registered(), 1u);
}

TEST(RunFolderTest, ARecordThatIsNotWholeIsAnErrorNamingIt) {
  TempDir installation;
  const fsys::path folder = journal::RunFolder(installation.path());
  // No run has been added yet: that gives an empty list, not an error.
  EXPECT_TRUE(journal::ReadRuns(folder).empty());
  ASSERT_EQ(journal::AddRun(folder, SampleRecord("designer")), 1);
  std::string text = journal::RunText(SampleRecord("designer"));
  // Run 2 is written around AddRun. Losing its last four bytes cuts into the closing "end", while
  // run 1 beside it stays whole.
  std::ofstream(folder / "run-2.record", std::ios::binary) << text.substr(0, text.size() - 4);
  try {
    journal::ReadRuns(folder);
    FAIL() << "a record without its end was read";
  } catch (const journal::JournalError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("run-2.record cannot be read: it does not end with \"end\""));
  }
  EXPECT_THROW(journal::ReadRun(folder, 9), journal::JournalError);
}

}  // namespace
}  // namespace velmora::test
