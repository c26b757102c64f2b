#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "sql/LockWait.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::test {
namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

std::map<std::string, sql::DataSource> Source(const TempDir& dir, const std::string& options) {
  return {{"VELMORA", {"QSQLITE", "velmora.db", "", 0, options, dir.path()}}};
}

// Another process's writer: holds the write lock from its start until
// released, on a thread of its own (Qt SQL keeps a login to its thread).
class LockHolder {
 public:
  explicit LockHolder(const std::map<std::string, sql::DataSource>& sources)
      : thread_([this, sources] {
          sql::QtSqlDatabase database(sources);
          auto connection = database.Open("VELMORA", "DBA", "");
          connection->Begin();
          connection->Execute("INSERT INTO T VALUES (0)");
          locked_.set_value();
          release_.get_future().wait();
          connection->Commit();
        }) {
    locked_.get_future().wait();
  }
  ~LockHolder() { Release(); }
  void Release() {
    if (!thread_.joinable()) return;
    release_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> locked_;
  std::promise<void> release_;
  std::thread thread_;
};

TEST(LockWaitTest, TheLimitIsTheBusyTimeoutOption) {
  EXPECT_EQ(sql::LockWait::LimitOf({"QSQLITE", "x.db", "", 0, "", {}}), std::chrono::milliseconds(5000));
  EXPECT_EQ(sql::LockWait::LimitOf({"QSQLITE", "x.db", "", 0, "QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT = 250", {}}),
            std::chrono::milliseconds(250));
}

// Writers take turns: a lock that ends within the limit is waited out.
TEST(LockWaitTest, ALockThatEndsInTimeIsWaitedOut) {
  TempDir dir;
  dir.Write("velmora.db", "");
  const auto sources = Source(dir, "QSQLITE_BUSY_TIMEOUT=20000");
  sql::QtSqlDatabase database(sources);
  database.Open("VELMORA", "DBA", "")->Execute("CREATE TABLE T (A INTEGER)");
  LockHolder holder(sources);
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holder.Release();
  });
  EXPECT_NO_THROW(database.Open("VELMORA", "DBA", "")->Execute("INSERT INTO T VALUES (1)"));
  release.join();
}

// A lock that stays is waited for once: every later statement that meets it
// fails at once, so a run of many statements fails after one wait and not
// after one each. A statement that meets no lock runs as ever.
TEST(LockWaitTest, ALockThatStaysIsWaitedForOnce) {
  TempDir dir;
  dir.Write("velmora.db", "");
  const auto sources = Source(dir, "QSQLITE_BUSY_TIMEOUT=400");
  sql::QtSqlDatabase database(sources);
  database.Open("VELMORA", "DBA", "")->Execute("CREATE TABLE T (A INTEGER)");
  LockHolder holder(sources);

  const Clock::time_point start = Clock::now();
  for (int i = 0; i < 5; ++i) {
    try {
      database.Open("VELMORA", "DBA", "")->Execute("INSERT INTO T VALUES (?)", {std::int64_t{i}});
      ADD_FAILURE() << "statement " << i << " ran through the lock";
    } catch (const DatabaseError& error) {
      EXPECT_THAT(error.what(), HasSubstr("database is locked"));
    }
  }
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(400)) << "the first statement waits the limit";
  EXPECT_LT(waited, std::chrono::milliseconds(5 * 400)) << "the others do not wait it again";

  holder.Release();
  EXPECT_NO_THROW(database.Open("VELMORA", "DBA", "")->Execute("INSERT INTO T VALUES (9)"));
}

}  // namespace
}  // namespace velmora::test
