/*
 * Builds an installation in a temporary folder, prints the structure tree of one document from its
 * database and compares the whole text, so order, indentation and repetition all count. Tree()
 * opens the folder anew for each call and hands back what was printed. One test takes the sample
 * as it is; the other adds links that close a loop and point at a document without a row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "InstallFixture.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/SampleProduct.h"
#include "install/StructureTree.h"

namespace velmora::install {
namespace {

// Exceptions pass through to the caller, which the test of an unknown root ID relies on.
std::string Tree(const std::filesystem::path& folder, std::int32_t uid) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  std::ostringstream out;
  PrintStructureTree(database.Connection(), uid, out);
  return out.str();
}

TEST(StructureTreeTest, TheSampleShowsEveryOccurrence) {
  test::TempDir dir;
  CreateInstallation(dir / "sample", SampleManifest());
  // The impeller comes twice with its whole subtree, since an assembly used again beside itself is
  // no cycle.
  EXPECT_EQ(Tree(dir / "sample", 1000),
            "PUMP-1000  PUMP-1000.SLDASM\n"
            "  IMPELLER-1100  IMPELLER-1100.SLDASM\n"
            "    BLADE-1110  BLADE-1110.SLDPRT\n"
            "    BLADE-1110  BLADE-1110.SLDPRT\n"
            "    BLADE-1110  BLADE-1110.SLDPRT\n"
            "    HUB-1120  HUB-1120.SLDPRT\n"
            "  IMPELLER-1100  IMPELLER-1100.SLDASM\n"
            "    BLADE-1110  BLADE-1110.SLDPRT\n"
            "    BLADE-1110  BLADE-1110.SLDPRT\n"
            "    BLADE-1110  BLADE-1110.SLDPRT\n"
            "    HUB-1120  HUB-1120.SLDPRT\n"
            "  MOTOR-1200  MOTOR-1200.SLDASM\n"
            "    SHAFT-1210  SHAFT-1210.SLDPRT\n"
            "    HOUSING-1220  HOUSING-1220.SLDPRT\n"
            "    BOLT-M8-1400  BOLT-M8-1400.SLDPRT\n"
            "  BASE-1300  BASE-1300.SLDPRT\n"
            "  BOLT-M8-1400  BOLT-M8-1400.SLDPRT\n"
            "  BOLT-M8-1400  BOLT-M8-1400.SLDPRT\n");
  // A drawing's views are its children.
  EXPECT_EQ(Tree(dir / "sample", 2110), "BLADE-1110-D  BLADE-1110.SLDDRW\n  BLADE-1110  BLADE-1110.SLDPRT\n");
}

TEST(StructureTreeTest, ACycleAndAMissingRowDoNotStopTheWalk) {
  test::TempDir dir;
  nlohmann::json manifest = nlohmann::json::parse(testing::SmallProduct());
  // 1002 is SUB, so the walk 1000 -> 1002 -> 1000 closes a loop. These links come on top of the
  // fixture's own, which is why both A rows and B still show.
  manifest["links"] = {{{"parent", 1002}, {"child", 1000}}, {{"parent", 1002}, {"child", 4242}}};
  CreateInstallation(dir / "vault", ParseManifest(manifest.dump()));
  EXPECT_EQ(Tree(dir / "vault", 1000),
            "TOP  TOP.SLDASM\n"
            "  A  A.SLDPRT\n"
            "  A  A.SLDPRT\n"
            "  SUB  SUB.SLDASM\n"
            "    TOP  TOP.SLDASM  (contains itself: not walked again)\n"
            "    B  B.PRT\n"
            "    (no document row for unique ID 4242)\n");
  // An unknown child is only a line in the tree, but an unknown root leaves nothing to print and
  // throws.
  EXPECT_THROW(Tree(dir / "vault", 99), InstallationError);
}

}  // namespace
}  // namespace velmora::install
