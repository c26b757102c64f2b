#include <gtest/gtest.h>

#include "structure/ContainsIgnoreCase.h"
#include "wizard/StructureUidList.h"

namespace velmora {
namespace {

TEST(StructureUids, HoldOnlyNumbersOnceEachComparedAsText) {
  StructureUidList uids;
  for (const char* text : {"1000", "", "12a", "1 2", "99999999999", "1001", "1000", "01000"})
    AddStructureUid(uids, text);
  EXPECT_EQ(uids.Items(), (std::vector<std::string>{"1000", "1001", "01000"}));
  EXPECT_TRUE(ContainsStructureUid(uids, "01000"));
  EXPECT_FALSE(ContainsStructureUid(uids, "+1001"));
  uids.Clear();
  EXPECT_FALSE(ContainsStructureUid(uids, "1000"));
  AddStructureUid(uids, "1000");
  EXPECT_EQ(uids.Size(), 1u);
}

TEST(ContainsIgnoreCase, ComparesTheWholeTextsInUpperCase) {
  const std::vector<std::string> list{"Pump.SLDASM", "shaft.sldprt"};
  EXPECT_TRUE(ContainsIgnoreCase("PUMP.sldasm", list));
  EXPECT_TRUE(ContainsIgnoreCase("Shaft.SLDPRT", list));
  EXPECT_FALSE(ContainsIgnoreCase("PUMP", list));
  EXPECT_FALSE(ContainsIgnoreCase("", list));
}

}  // namespace
}  // namespace velmora
