#include <gtest/gtest.h>

#include "CountingConnection.h"
#include "SqlBackends.h"
#include "pdm/DocumentQueries.h"
#include "pdm/RunSnapshot.h"

namespace velmora::test {
namespace {

class LookupsAtOnceTest : public SqlBackendTest {};

// What each look-up finds, as one line a key.
std::vector<std::string> Lookups(DatabaseConnection& run, std::string_view readField, std::string_view keyField,
                                 const std::vector<std::string>& keys) {
  std::vector<std::string> lines;
  for (const std::string& key : keys) {
    std::string value;
    const bool found = LookupFieldValue(run, "DOCS", readField, keyField, key, value);
    lines.push_back(key + (found ? " -> " + value : " none"));
  }
  return lines;
}

// Look-ups read at once on a run's snapshot answer as each key's own
// statement does, by the back end's comparison (letter case, accents, a
// trailing blank, a number written otherwise), and a list of keys that match
// nothing costs one statement for up to 512 of them.
TEST_P(LookupsAtOnceTest, KeysReadAtOnceAnswerAsEachKeysOwnStatement) {
  auto setup = Connect();
  setup->Execute("CREATE TABLE DOCS (UID INTEGER, DOC_ID VARCHAR(60), KIND VARCHAR(1))");
  setup->Begin();
  const std::vector<std::string> taken = {
      "PUMP-100", "Geh\u00e4use \u03a9 5 \u20ac", "\u8ef8\u53d7-7", "O'Brien, bracket", "TRAIL ", "pump-100"};
  std::int64_t uid = 1000;
  for (const std::string& id : taken) setup->Execute("INSERT INTO DOCS VALUES (?, ?, 'P')", {uid++, id});
  for (int k = 0; k < 700; ++k)
    setup->Execute("INSERT INTO DOCS VALUES (?, ?, 'P')", {uid++, "PART-" + std::to_string(k)});
  setup->Commit();

  // 1,100 new IDs that are free, and among them a few that are taken, in
  // their own case or in another, or nearly.
  std::vector<std::string> keys;
  for (int k = 0; k < 1100; ++k) keys.push_back("PART-" + std::to_string(k) + "_COPY");
  for (const char* near : {"PUMP-100", "Pump-100", "PUMP-100 ", "GEH\u00c4USE \u03a9 5 \u20ac",
                           "Geha\u0308use \u03a9 5 \u20ac", "\u8ef8\u53d7-7", "O'Brien, bracket", "TRAIL", "TRAIL "})
    keys.insert(keys.begin() + 300, near);
  keys.push_back("PART-1_COPY");  // asked twice

  auto plain = Connect();
  const std::vector<std::string> expected = Lookups(*plain, "DOC_ID", "DOC_ID", keys);
  ASSERT_EQ(expected[300 + 8], "PUMP-100 -> PUMP-100");

  auto connection = Connect();
  CountingConnection counting(*connection);
  {
    RunSnapshot snapshot(counting);
    ReadLookups(snapshot, "DOCS", "DOC_ID", "DOC_ID", keys);
    const int read = counting.statements;
    // Three lists of up to 512; the one with the taken IDs split until its
    // free keys are known.
    EXPECT_GE(read, 3);
    EXPECT_LE(read, 16);
    EXPECT_EQ(Lookups(snapshot, "DOC_ID", "DOC_ID", keys), expected);
    // Only the keys in the few lists beside a taken ID ran their own statement.
    EXPECT_LE(counting.statements - read, 32);
  }

  // A number key compares as a number; a key that is none matches nothing.
  const std::vector<std::string> numbers = {"1000", "+1001", " 1002 ", "1003.0", "1e3", "abc", "99999", "", "1000"};
  const std::vector<std::string> byNumber = Lookups(*plain, "DOC_ID", "UID", numbers);
  {
    RunSnapshot snapshot(counting);
    ReadLookups(snapshot, "DOCS", "DOC_ID", "UID", numbers);
    EXPECT_EQ(Lookups(snapshot, "DOC_ID", "UID", numbers), byNumber);
  }

  // Names that are no plain names, or no columns of the table, read nothing
  // at once: each look-up fails or answers on its own, as before.
  const int before = counting.statements;
  {
    RunSnapshot snapshot(counting);
    ReadLookups(snapshot, "DOCS", "NO_SUCH_FIELD", "DOC_ID", keys);
    ReadLookups(snapshot, "DOCS; DROP TABLE DOCS", "DOC_ID", "DOC_ID", keys);
    ReadLookups(snapshot, "NO_SUCH_TABLE", "DOC_ID", "DOC_ID", keys);
  }
  EXPECT_EQ(counting.statements, before);
  EXPECT_EQ(Lookups(*plain, "DOC_ID", "DOC_ID", keys), expected);
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupsAtOnceTest, ::testing::ValuesIn(kAllBackends), BackendTestName);

}  // namespace
}  // namespace velmora::test
