/*
 * Tests the generator of large artificial products. GeneratorOptions, or ShapeFamily from a family
 * name and a size, give the counts per level; GenerateManifest turns them into documents with
 * components and views. The tests compare document counts and occurrences with figures worked out
 * by hand, where an occurrence is one place in the expanded tree, so a shared sub-assembly counts
 * once per use. One product is also installed and verified, which ties the manifest to the real
 * files and database.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/Generator.h"
#include "install/InstallationConfig.h"
#include "install/InstallationDatabase.h"
#include "install/VerifyInstallation.h"

namespace velmora::install {
namespace {

// The reference points into the manifest, which must outlive it. An unknown uid throws and so
// fails the test.
const ManifestDocument& ByUid(const Manifest& manifest, std::int32_t uid) {
  for (const ManifestDocument& document : manifest.documents)
    if (document.uid == uid) return document;
  throw std::runtime_error("no document " + std::to_string(uid));
}

// The parents of each component path, once for every use.
std::map<std::string, std::vector<std::int32_t>> Parents(const Manifest& manifest) {
  // A parent that uses a component twice appears twice in its list, so the length of the list is
  // the number of uses, not of different parents.
  std::map<std::string, std::vector<std::int32_t>> parents;
  for (const ManifestDocument& document : manifest.documents)
    for (const ManifestComponent& component : document.components) parents[component.path].push_back(document.uid);
  return parents;
}

TEST(GeneratorTest, LevelsShareTheSubAssembliesAndGiveEveryAssemblyItsDrawings) {
  GeneratorOptions options;
  // Two assemblies with four places each make 8 uses; a reuse of 2 leaves 8 / 2 = 4
  // sub-assemblies, with 4 * 3 = 12 parts. That gives 1 + 2 + 4 = 7 assemblies, and with one
  // drawing each, 7 drawings.
  options.levels = {2, 4, 3};
  options.reuse = 2;
  options.drawingsPerAssembly = 1;
  options.payload = 32;
  const Manifest manifest = GenerateManifest(options);

  // 1 top, 2 assemblies, 8 uses of 4 sub-assemblies, 3 parts of each sub-assembly.
  EXPECT_EQ(CountOccurrences(manifest), 1 + 2 + 8 + 8 * 3);
  std::map<std::string, int> kinds;
  for (const ManifestDocument& document : manifest.documents) ++kinds[document.kind];
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"A", 7}, {"P", 12}, {"D", 7}}));

  const auto parents = Parents(manifest);
  std::set<std::string> drawn;
  for (const ManifestDocument& document : manifest.documents) {
    if (document.kind != "D") continue;
    ASSERT_EQ(document.views.size(), 1u);
    EXPECT_TRUE(drawn.insert(document.views[0]).second) << document.views[0] << " drawn twice";
  }
  for (const ManifestDocument& document : manifest.documents) {
    // Drawings and the top, uid 1000, are nobody's component, so parents.at would throw for them.
    if (document.kind == "D" || document.uid == 1000) continue;
    const std::size_t uses = parents.at(document.path).size();
    // An assembly below the top's direct children is a sub-assembly and is used twice; parts and
    // first-level assemblies have a single use.
    const bool subAssembly = document.kind == "A" && ByUid(manifest, parents.at(document.path)[0]).uid != 1000;
    EXPECT_EQ(uses, subAssembly ? 2u : 1u) << document.path;
    if (document.kind == "A") {
      EXPECT_TRUE(drawn.count(document.path)) << document.path;
    }
  }
  // The loop above skipped the top, so its drawing is checked here.
  EXPECT_TRUE(drawn.count(ByUid(manifest, 1000).path));

  test::TempDir dir;
  CreateInstallation(dir / "levels", manifest);
  const InstallationConfig config = LoadInstallationConfig(dir / "levels");
  InstallationDatabase database(config);
  const VerifyReport report = VerifyInstallation(config, database.Connection());
  // The streamed text is evaluated when the check fails, so front() is not called on an empty list
  // of problems.
  EXPECT_TRUE(report.Ok()) << report.problems.front();
  EXPECT_EQ(report.documents, manifest.documents.size());
}

TEST(GeneratorTest, AComponentUsedMoreOftenThanTheLevelHasDocumentsCountsItsOccurrences) {
  GeneratorOptions options;
  options.levels = {1, 3, 2};
  // Three uses divided by five still need one sub-assembly, so all three places hold the same
  // document, told apart by occurrences 1, 2 and 3.
  options.reuse = 5;  // three uses, one sub-assembly
  const Manifest manifest = GenerateManifest(options);
  const ManifestDocument& assembly = ByUid(manifest, 1001);
  ASSERT_EQ(assembly.components.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(assembly.components[i].path, assembly.components[0].path);
    EXPECT_EQ(assembly.components[i].occurrence, i + 1);
  }
  EXPECT_EQ(manifest.documents.size(), 5u);  // top, assembly, sub-assembly, two parts
  EXPECT_EQ(CountOccurrences(manifest), 1 + 1 + 3 + 3 * 2);
}

// Both families of one size share their levels and occurrences; only the
// reuse of the sub-assemblies, and so the documents, differ.
TEST(GeneratorTest, FamiliesShapeProductsOfAboutTheOccurrencesAsked) {
  // For 1000 occurrences the levels 5x4x49 give 1 + 5 + 20 + 980 = 1006. With a reuse of 5, the 20
  // places share 4 sub-assemblies with 196 parts: 1 + 5 + 4 + 196 = 206 documents, plus 10
  // drawings, makes 216.
  struct Case {
    const char* family;
    std::int64_t asked;
    std::vector<int> levels;
    int reuse;
    std::int64_t occurrences;  // 0: not generated here (too large for a test)
    std::size_t documents;     // with a drawing of every assembly
  };
  for (const Case& c : std::vector<Case>{
           {"reused", 1000, {5, 4, 49}, 5, 1006, 216},
           {"little-reuse", 1000, {5, 4, 49}, 1, 1006, 1032},
           {"reused", 10000, {5, 40, 49}, 5, 10006, 2052},
           {"little-reuse", 10000, {5, 40, 49}, 1, 10006, 10212},
           {"reused", 50000, {20, 50, 49}, 5, 0, 0},
           {"little-reuse", 500000, {200, 50, 49}, 1, 0, 0},
       }) {
    GeneratorOptions options;
    ShapeFamily(options, ParseFamily(c.family), c.asked);
    EXPECT_EQ(options.levels, c.levels) << c.family << " " << c.asked;
    EXPECT_EQ(options.reuse, c.reuse) << c.family << " " << c.asked;
    // For the largest sizes the shape alone is checked, without generating the documents.
    if (c.occurrences == 0) continue;
    options.drawingsPerAssembly = 1;
    const Manifest manifest = GenerateManifest(options);
    EXPECT_EQ(CountOccurrences(manifest), c.occurrences) << c.family << " " << c.asked;
    EXPECT_EQ(manifest.documents.size(), c.documents) << c.family << " " << c.asked;
  }
  for (const char* bad : {"", "Reused", "little reuse", "none"})
    EXPECT_THROW(ParseFamily(bad), InstallationError) << bad;
  GeneratorOptions options;
  // These lie just outside the accepted range: 1000 is taken above, 999 is not.
  for (std::int64_t bad : {std::int64_t{999}, std::int64_t{5'000'001}})
    EXPECT_THROW(ShapeFamily(options, ProductFamily::kReused, bad), InstallationError) << bad;
}

TEST(GeneratorTest, LevelTextAndOptionErrors) {
  EXPECT_EQ(ParseLevels("20x50x49"), (std::vector<int>{20, 50, 49}));
  EXPECT_EQ(ParseLevels("7"), std::vector<int>{7});
  // Only a small x separates counts, and an empty count or a blank is an error, not a zero.
  for (const char* bad : {"", "x", "20x", "x5", "2xx3", "2 x3", "a", "2X3"})
    EXPECT_THROW(ParseLevels(bad), InstallationError) << bad;

  struct Case {
    GeneratorOptions options;
    std::string message;
  };
  GeneratorOptions zero;
  zero.levels = {3, 0};
  GeneratorOptions reuseAlone;
  // A plain document count has no levels, so reuse and drawings per assembly have nothing to apply
  // to and are refused, not ignored.
  reuseAlone.documents = 10;
  reuseAlone.reuse = 3;
  GeneratorOptions drawingsAlone;
  drawingsAlone.documents = 10;
  drawingsAlone.drawingsPerAssembly = 1;
  GeneratorOptions tooMany;
  // Each count is at its own limit of 100000, so it is the product that fails. At 10,000,000,000
  // it is also beyond a 32-bit integer, so the total has to be worked out in a wider type or
  // checked before multiplying.
  tooMany.levels = {100000, 100000};
  for (const Case& c : std::vector<Case>{{zero, "--levels: expected counts from 1 to 100000"},
                                         {reuseAlone, "--reuse: give the product's shape with --levels"},
                                         {drawingsAlone, "--drawings-per-assembly: give the product's shape"},
                                         {tooMany, "--levels: more than 10000000 documents"}}) {
    try {
      GenerateManifest(c.options);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const InstallationError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace velmora::install
