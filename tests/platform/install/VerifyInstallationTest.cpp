/*
 * Creates installations, damages some of them and checks the lines VerifyInstallation() reports
 * when it compares the document files with the database rows. Damage goes in at one of three
 * points: in the manifest before the build, by SQL on the finished database, or by overwriting
 * bytes on disk. Verify() then opens the folder afresh and returns the report. Further tests build
 * the documented examples and a generated product, and check the limits of the generator.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "InstallFixture.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/Generator.h"
#include "install/SampleProduct.h"
#include "install/VerifyInstallation.h"

namespace velmora::install {
namespace {

using nlohmann::json;

// Configuration and database are opened again on each call, so whatever a test changed on disk
// after the build is seen.
VerifyReport Verify(const std::filesystem::path& folder) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  return VerifyInstallation(config, database.Connection());
}

// Joins the problems into one string, so that a single comparison covers their number, order and
// wording, and a failure prints the whole list.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(VerifyInstallationTest, AFixtureAndTheSampleAgreeWithTheirDatabases) {
  test::TempDir dir;
  CreateInstallation(dir / "small", ParseManifest(testing::SmallProduct()));
  const VerifyReport small = Verify(dir / "small");
  EXPECT_TRUE(small.Ok()) << Lines(small.problems);
  EXPECT_EQ(small.files, 7u);  // five documents, a shared and a local copy
  EXPECT_EQ(small.documents, 5u);
  // Two uses of A and one of SUB in TOP, B in SUB, and the drawing's view of A make five. B's
  // in-context reference to A has no row.
  EXPECT_EQ(small.links, 5u);

  CreateInstallation(dir / "sample", SampleManifest());
  const VerifyReport sample = Verify(dir / "sample");
  EXPECT_TRUE(sample.Ok()) << Lines(sample.problems);
  EXPECT_EQ(sample.documents, 12u);
}

TEST(VerifyInstallationTest, ReportsEachDisagreementOnALineOfItsOwn) {
  // The change is made to the manifest before the installation is built; deleteSql runs on the
  // finished database, for a row that is missing although a file calls for it.
  struct Case {
    std::function<void(json&)> change;
    std::string deleteSql;
    std::vector<std::string> expected;
  };
  // A document with "file" set to false keeps its row but gets no file, so the references to it
  // fail, including the one in the local copy of B. Entries in "links" add rows that no file
  // backs; left out, "index" is 1, as the third case shows. json::array is spelled out because
  // braces around a single object can be read as that object instead of a list of one.
  const std::vector<Case> cases = {
      {[](json& m) { m["documents"][1]["file"] = false; }, "",
       {"C:\\P\\A.SLDDRW: view reference to C:\\P\\Top Dir\\A.SLDPRT: no such file",
        "C:\\P\\B.PRT: in-context reference to C:\\P\\Top Dir\\A.SLDPRT: no such file",
        "C:\\P\\Top Dir\\TOP.SLDASM: component reference to C:\\P\\Top Dir\\A.SLDPRT (occurrence 1): no such file",
        "C:\\P\\Top Dir\\TOP.SLDASM: component reference to C:\\P\\Top Dir\\A.SLDPRT (occurrence 2): no such file",
        "C:\\VAULT\\LOCAL\\designer\\B.PRT: in-context reference to C:\\P\\Top Dir\\A.SLDPRT: no such file"}},
      {[](json& m) { m["links"] = json::array({{{"parent", 1000}, {"child", 1003}, {"index", 1}}}); }, "",
       {"parent-child row 1000 -> 1003 (index 1): C:\\P\\Top Dir\\TOP.SLDASM has no component or view reference to "
        "C:\\P\\B.PRT with that index"}},
      {[](json& m) { m["links"] = json::array({{{"parent", 1000}, {"child", 4242}}}); }, "",
       {"parent-child row 1000 -> 4242 (index 1): no document row for the child"}},
      {[](json& m) { m["documents"][0]["file"] = false; }, "",
       {"parent-child row 1000 -> 1001 (index 1): the parent's file C:\\P\\Top Dir\\TOP.SLDASM does not exist",
        "parent-child row 1000 -> 1001 (index 2): the parent's file C:\\P\\Top Dir\\TOP.SLDASM does not exist",
        "parent-child row 1000 -> 1002 (index 1): the parent's file C:\\P\\Top Dir\\TOP.SLDASM does not exist"}},
      {[](json&) {}, "DELETE FROM PARENT_CHILD WHERE CHILD_UNIQUE_ID = 1002",
       {"C:\\P\\Top Dir\\TOP.SLDASM: component reference to C:\\P\\SUB.SLDASM (occurrence 1) has no parent-child row "
        "1000 -> 1002"}},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's damage out of the next.
    test::TempDir dir;
    json manifest = json::parse(testing::SmallProduct());
    c.change(manifest);
    CreateInstallation(dir / "vault", ParseManifest(manifest.dump()));
    if (!c.deleteSql.empty()) testing::Execute(dir / "vault", c.deleteSql);
    const VerifyReport report = Verify(dir / "vault");
    // The expected lines must stand in the order of the report: problems found in files come
    // sorted by path, with A.SLDDRW before B.PRT and the Top Dir folder.
    EXPECT_EQ(Lines(report.problems), Lines(c.expected));
  }
}

// A file that should be a document and is not is named with what is wrong
// with it, and stands in for the document in the other checks; a file that
// nothing names and that has no document's extension is not the vault's.
TEST(VerifyInstallationTest, NamesEveryFileThatIsNoValidDocument) {
  test::TempDir dir;
  CreateInstallation(dir / "vault", ParseManifest(testing::SmallProduct()));
  // The host folder behind C:\P: the drive letter becomes a folder below the vault.
  const std::filesystem::path p = dir / "vault/vault/C/P";
  const auto bytes = [](const std::filesystem::path& file) { return testing::ReadBytes(file); };
  const auto write = [](const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  };
  write(p / "Top Dir/TOP.SLDASM", "garbage");
  const std::string sub = bytes(p / "SUB.SLDASM");
  // Only the first byte differs, so the signature alone is at fault here.
  write(p / "SUB.SLDASM", "X" + sub.substr(1));
  const std::string b = bytes(p / "B.PRT");
  // Two bytes are missing at the end. The expected text for this file stops before the reason, so
  // the wording of that reason is left open.
  write(p / "B.PRT", b.substr(0, b.size() - 2));
  std::string drawing = bytes(p / "A.SLDDRW");
  // One flipped bit in the last byte leaves the length and the signature as they were; the damage
  // has to be noticed in the reference table.
  drawing.back() ^= 0x20;
  write(p / "A.SLDDRW", drawing);
  // An empty file without a database row is still reported, because its extension is a document's.
  write(p / "LOOSE.SLDPRT", "");
  write(p / "notes.txt", "not a document, and nobody says it is");

  const VerifyReport report = Verify(dir / "vault");
  // A problem line starts with the Windows path, while the reason that follows names the host path
  // of the same file.
  const auto reason = [&](const std::string& host) { return host + " is not a document of the CAD application: "; };
  // Exactly five also means no follow-up lines, such as rows of the unreadable TOP or references
  // to the cut B. It is an assertion because the loop below indexes the problems.
  ASSERT_EQ(report.problems.size(), 5u) << Lines(report.problems);
  const std::vector<std::pair<std::string, std::string>> expected{
      {"C:\\P\\A.SLDDRW: not a valid document: ", reason((p / "A.SLDDRW").string()) + "its reference table is damaged"},
      {"C:\\P\\B.PRT: not a valid document: ", reason((p / "B.PRT").string())},
      {"C:\\P\\LOOSE.SLDPRT: not a valid document: ", reason((p / "LOOSE.SLDPRT").string())},
      {"C:\\P\\SUB.SLDASM: not a valid document: ",
       reason((p / "SUB.SLDASM").string()) + "it does not start with the document signature"},
      {"C:\\P\\Top Dir\\TOP.SLDASM: not a valid document: ",
       reason((p / "Top Dir/TOP.SLDASM").string()) + "it does not start with the document signature"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // rfind with position 0 yields 0 only if the line starts with the expected text; what follows
    // it may vary.
    EXPECT_EQ(report.problems[i].rfind(expected[i].first + expected[i].second, 0), 0u) << report.problems[i];
  }
}

// SQLite's own check finds a zeroed page, which would otherwise only make
// rows go missing; the damaged database is not compared further.
TEST(VerifyInstallationTest, ReportsADamagedSqliteDatabase) {
  test::TempDir dir;
  CreateInstallation(dir / "vault", ParseManifest(testing::SmallProduct()));
  // Page size and root page are read while the database is still whole, since the write below
  // needs both to find its place.
  const std::string page = testing::Query(dir / "vault", "PRAGMA page_size").front().begin()->second;
  const std::string root =
      testing::Query(dir / "vault", "SELECT rootpage FROM sqlite_master WHERE name = 'PARENT_CHILD'").front()["rootpage"];
  {
    // Opening for both reading and writing keeps the existing content; output alone would empty
    // the file. The block closes the stream, so the zeros are on disk before Verify() reads them.
    std::fstream db(dir / "vault/velmora.db", std::ios::binary | std::ios::in | std::ios::out);
    // SQLite counts pages from 1: with a page size of 4096, root page 3 would begin at byte 8192.
    db.seekp(static_cast<std::streamoff>((std::stoll(root) - 1) * std::stoll(page)));
    db << std::string(static_cast<std::size_t>(std::stoll(page)), '\0');
  }
  const VerifyReport report = Verify(dir / "vault");
  // SQLite may report one fault in several lines, so only the first and the last line are pinned.
  ASSERT_GE(report.problems.size(), 2u) << Lines(report.problems);
  EXPECT_EQ(report.problems.front().rfind("the SQLite database is damaged: ", 0), 0u) << Lines(report.problems);
  EXPECT_EQ(report.problems.back(), "the damaged database was not compared with the files");
}

TEST(VerifyInstallationTest, TheExamplesOfTheDocumentationBuild) {
  test::TempDir dir;
  CreateInstallation(dir / "options", LoadManifest(testing::ExampleManifest("options-and-drives.json")));
  const VerifyReport options = Verify(dir / "options");
  EXPECT_TRUE(options.Ok()) << Lines(options.problems);
  EXPECT_EQ(options.documents, 1002u);

  CreateInstallation(dir / "broken", LoadManifest(testing::ExampleManifest("broken-structure.json")));
  // The row 1003 -> 1000 is reported because SUB's file holds no such reference, not because it
  // closes a loop.
  EXPECT_EQ(Lines(Verify(dir / "broken").problems),
            "C:\\WORK\\TOP.SLDASM: component reference to C:\\WORK\\MISSING.SLDPRT (occurrence 1): no such file\n"
            "parent-child row 1003 -> 1000 (index 1): C:\\WORK\\SUB.SLDASM has no component or view reference to "
            "C:\\WORK\\TOP.SLDASM with that index\n"
            "parent-child row 1003 -> 4242 (index 1): no document row for the child\n");
}

TEST(VerifyInstallationTest, AGeneratedProductAgreesWithItsDatabase) {
  test::TempDir dir;
  GeneratorOptions options;
  options.documents = 2000;
  options.unrelated = 10000;
  options.payload = 64;
  GenerateInstallation(dir / "generated", options);
  const VerifyReport report = Verify(dir / "generated");
  EXPECT_TRUE(report.Ok()) << Lines(report.problems);
  EXPECT_EQ(report.files, 2000u);
  // The unrelated documents are rows without files: 2000 + 10000 rows stand against 2000 files,
  // and no problem is reported for the difference.
  EXPECT_EQ(report.documents, 12000u);
  // Connecting 2000 documents below one top takes at least 1999 links; a document used more than
  // once adds to that.
  EXPECT_GE(report.links, 1999u);
  const auto top = testing::Query(dir / "generated", "SELECT ID, T FROM DOCUMENTS WHERE UNIQUE_ID = 1000");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].at("T"), "A");
}

TEST(VerifyInstallationTest, GeneratorRefusesWhatCannotFit) {
  GeneratorOptions options;
  // Depth 2 with fanout 3 has 1 + 3 + 9 = 13 places. Drawings are set to 0 so that all documents
  // asked for need a place in the tree.
  options.documents = 50;
  options.depth = 2;
  options.fanout = 3;
  options.drawings = 0;
  // Caught by hand instead of with EXPECT_THROW, because the message must name the limits that
  // were exceeded.
  try {
    GenerateManifest(options);
    FAIL() << "13 places held 50 documents";
  } catch (const InstallationError& error) {
    EXPECT_NE(std::string(error.what()).find("do not fit into depth 2 and fanout 3"), std::string::npos) << error.what();
  }
  // The exact limit still fits, so the refusal starts at 14.
  options.documents = 13;
  EXPECT_EQ(GenerateManifest(options).documents.size(), 13u);
}

}  // namespace
}  // namespace velmora::install
