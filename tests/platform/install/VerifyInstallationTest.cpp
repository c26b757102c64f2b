/*
 * Checks the installation verifier end to end: most tests build an installation from a manifest in
 * a temporary directory, alter its files, symlinks or database rows, and compare the reported
 * problems with the exact lines expected. The verifier reads whatever is on disk when it is
 * called, so all damage has to be done between creation and that call. The snapshot test is the
 * exception, changing the database while the verifier is reading it. The symlink resolver and the
 * manifest generator are also tested directly, the generator at the limit of what its tree can
 * hold.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "InstallFixture.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/Generator.h"
#include "install/SampleProduct.h"
#include "install/SymlinkEscapes.h"
#include "install/VerifyInstallation.h"

namespace velmora::install {
namespace {

using nlohmann::json;

// Loads the configuration and opens the database anew on each call, so whatever a test changed
// since creation is what gets verified. The database object is local and its connection is used
// only before the return; the report is returned by value and outlives both.
VerifyReport Verify(const std::filesystem::path& folder) {
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  return VerifyInstallation(config, database.Connection());
}

// Joins a list into one text so that a single EXPECT_EQ compares number, order and wording of the
// lines, and a failure prints both lists whole. An empty list gives an empty text, which is how
// the tests expect no problems.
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
  EXPECT_EQ(small.links, 5u);

  CreateInstallation(dir / "sample", SampleManifest());
  const VerifyReport sample = Verify(dir / "sample");
  EXPECT_TRUE(sample.Ok()) << Lines(sample.problems);
  EXPECT_EQ(sample.documents, 12u);
}

TEST(VerifyInstallationTest, ReportsEachDisagreementOnALineOfItsOwn) {
  // The change edits the manifest before creation, so files and database both follow from it. The
  // SQL runs after creation and touches only the database, which is how a row can be taken away
  // while the file's reference stays.
  struct Case {
    std::function<void(json&)> change;
    std::vector<std::string> sql;  // run on the installation's database, in turn
    std::vector<std::string> expected;
  };
  // The document table as a back end without its key holds it, with B.PRT's
  // unique ID given to two more rows.
  const std::vector<std::string> keyless = {
      "CREATE TABLE KEYLESS AS SELECT * FROM DOCUMENTS", "DROP TABLE DOCUMENTS",
      "ALTER TABLE KEYLESS RENAME TO DOCUMENTS",
      "INSERT INTO DOCUMENTS (UNIQUE_ID, ID, T, FILE_NAME, FILE_DIRECTORY) VALUES (1003, 'C', 'P', 'C.PRT', 'C:\\P\\')",
      "INSERT INTO DOCUMENTS (UNIQUE_ID, ID, T) VALUES (1003, 'THREE', '0')"};
  // The first case shows that one missing file is reported once for each reference to it:
  // TOP.SLDASM places A.SLDPRT twice and gets two lines, told apart by occurrence, and the
  // designer's local copy of B.PRT is checked like the shared one. The lines come in the order of
  // the referring files' paths.
  const std::vector<Case> cases = {
      {[](json& m) { m["documents"][1]["file"] = false; },
       {},
       {"C:\\P\\A.SLDDRW: view reference to C:\\P\\Top Dir\\A.SLDPRT: no such file",
        "C:\\P\\B.PRT: in-context reference to C:\\P\\Top Dir\\A.SLDPRT: no such file",
        "C:\\P\\Top Dir\\TOP.SLDASM: component reference to C:\\P\\Top Dir\\A.SLDPRT (occurrence 1): no such file",
        "C:\\P\\Top Dir\\TOP.SLDASM: component reference to C:\\P\\Top Dir\\A.SLDPRT (occurrence 2): no such file",
        "C:\\VAULT\\LOCAL\\designer\\B.PRT: in-context reference to C:\\P\\Top Dir\\A.SLDPRT: no such file"}},
      {[](json& m) {
         // Links given here are added to the rows that follow from the files' references: if they
         // replaced them, the report would also list references without a row. Both documents
         // exist, so the missing reference is the only disagreement.
         m["links"] = json::array({{{"parent", 1000}, {"child", 1003}, {"index", 1}}});
       },
       {},
       {"parent-child row 1000 -> 1003 (index 1): C:\\P\\Top Dir\\TOP.SLDASM has no component or view reference to "
        "C:\\P\\B.PRT with that index"}},
      {[](json& m) {
         // The link gives no index and is reported with index 1. A child without a document row
         // yields this one line, with no second complaint about a missing reference.
         m["links"] = json::array({{{"parent", 1000}, {"child", 4242}}});
       },
       {},
       {"parent-child row 1000 -> 4242 (index 1): no document row for the child"}},
      {[](json& m) { m["documents"][0]["file"] = false; },
       {},
       {"parent-child row 1000 -> 1001 (index 1): the parent's file C:\\P\\Top Dir\\TOP.SLDASM does not exist",
        "parent-child row 1000 -> 1001 (index 2): the parent's file C:\\P\\Top Dir\\TOP.SLDASM does not exist",
        "parent-child row 1000 -> 1002 (index 1): the parent's file C:\\P\\Top Dir\\TOP.SLDASM does not exist"}},
      {[](json&) {},
       {"DELETE FROM PARENT_CHILD WHERE CHILD_UNIQUE_ID = 1002"},
       {"C:\\P\\Top Dir\\TOP.SLDASM: component reference to C:\\P\\SUB.SLDASM (occurrence 1) has no parent-child row "
        "1000 -> 1002"}},
      // Two parts with one ID; a project named like a document.
      {[](json& m) { m["documents"][3]["id"] = "A"; },
       {},
       {"ID A is held twice among parts: unique IDs 1001 (C:\\P\\Top Dir\\A.SLDPRT) and 1003 (C:\\P\\B.PRT)"}},
      {[](json& m) { m["projects"].push_back("SUB"); },
       {},
       {"ID SUB of a project is held by other rows too: unique IDs 1007 (the project SUB) and 1002 "
        "(C:\\P\\SUB.SLDASM)"}},
      // A drawing carries its model's ID, and an assembly may share it too.
      {[](json& m) { m["documents"][0]["id"] = m["documents"][4]["id"] = "A"; }, {}, {}},
      // The links of the unique ID held three times are not checked: their rows cannot be told apart.
      {[](json&) {}, keyless, {"unique ID 1003 is held 3 times: the project THREE, C:\\P\\B.PRT and C:\\P\\C.PRT"}},
      // One file registered twice, the second time in other letter case.
      {[](json&) {},
       {"INSERT INTO DOCUMENTS (UNIQUE_ID, ID, T, FILE_NAME, FILE_DIRECTORY) "
        "VALUES (2000, 'A2', 'P', 'a.sldprt', 'C:\\p\\TOP DIR\\')"},
       {"C:\\p\\TOP DIR\\a.sldprt: registered twice, as unique IDs 1001 and 2000"}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // The manifest is parsed again for every case, since the change edits it in place and would
    // otherwise carry over into the next case.
    json manifest = json::parse(testing::SmallProduct());
    c.change(manifest);
    CreateInstallation(dir / "vault", ParseManifest(manifest.dump()));
    // The order of the statements matters for the keyless table: CREATE TABLE AS SELECT copies
    // rows but no key, the old table must be dropped before the copy can take its name, and only
    // then can 1003 be inserted twice more.
    for (const std::string& sql : c.sql) testing::Execute(dir / "vault", sql);
    const VerifyReport report = Verify(dir / "vault");
    // Comparing the whole text also catches surplus problems. The case with empty expectations, a
    // drawing and an assembly sharing a part's ID, passes only if nothing at all is reported.
    EXPECT_EQ(Lines(report.problems), Lines(c.expected));
  }
}

// A document removed with its rows while verify reads is either there or
// gone for all of verify's statements.
TEST(VerifyInstallationTest, ReadsOneSnapshotOfTheDatabase) {
  test::TempDir dir;
  CreateInstallation(dir / "vault", ParseManifest(testing::SmallProduct()));
  const InstallationConfig config = LoadInstallationConfig(dir / "vault");
  InstallationDatabase database(config);
  testing::WriteBesideReads reader(database.Connection(), "PARENT_CHILD", [&] {
    // The deletion needs a connection of its own: a change made through the verifying connection
    // would be visible to that connection's later reads, and the snapshot would prove nothing.
    InstallationDatabase other(config);
    other.Connection().Execute("DELETE FROM DOCUMENTS WHERE UNIQUE_ID = 1002");
  });
  const VerifyReport report = VerifyInstallation(config, reader);
  EXPECT_TRUE(report.Ok()) << Lines(report.problems);
  // Five documents are still counted although one is deleted during the run, so the count and the
  // comparisons rest on the state before the deletion.
  EXPECT_EQ(report.documents, 5u);
  // Shows that the deletion really took place. Without this check the test would also pass if the
  // callback had never run.
  EXPECT_EQ(testing::Query(dir / "vault", "SELECT UNIQUE_ID FROM DOCUMENTS WHERE UNIQUE_ID = 1002").size(), 0u);
}

// Every registered or referenced file is resolved symlink by symlink: one
// reached through a symlink out of its drive root is named with the symlink
// and where it leads, and is not compared further; symlinks that stay beneath
// the root, and a drive root that is a symlink itself, are no problem.
TEST(VerifyInstallationTest, NamesEveryFileReachedThroughASymlinkOutOfItsDrive) {
  namespace fs = std::filesystem;
  // Moves the real entry away and leaves a symlink in its old place. The target's parent must
  // exist before the rename, and the rename must come before the link, because a symlink cannot be
  // created at a path that is still taken. The link stores the target as given, so an absolute
  // path is needed for it to resolve from any directory.
  const auto moveAndLink = [](const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::rename(from, to);
    fs::create_symlink(to, from);
  };
  // The change gets the host directories of drive C, of the users and of a place outside both. The
  // expectation gets the last two again in canonical form, as the report prints targets.
  struct Case {
    std::string name;
    std::function<void(const fs::path& c, const fs::path& u, const fs::path& outside)> change;
    std::function<std::vector<std::string>(const fs::path& u, const fs::path& outside)> expected;
  };
  // Builds the line for a file that lies beneath a linked directory. A file that is itself the
  // symlink is worded differently, as the second case shows.
  const auto through = [](const std::string& file, const std::string& link, const fs::path& target) {
    return file + ": reached through the symlink " + link + ", which leads outside the drive C: (to " +
           target.string() + ")";
  };
  const std::vector<Case> cases = {
      {"a directory",
       [&](const fs::path& c, const fs::path&, const fs::path& outside) { moveAndLink(c / "P", outside / "P"); },
       [&](const fs::path&, const fs::path& outside) {
         // Each file beneath P gets one line naming the same symlink, in path order. References
         // and parent-child rows that involve these files add no lines, and the local copy of
         // B.PRT is not listed because it does not lie beneath C:\P.
         std::vector<std::string> lines;
         for (const char* file : {"A.SLDDRW", "B.PRT", "SUB.SLDASM", "Top Dir\\A.SLDPRT", "Top Dir\\TOP.SLDASM"})
           lines.push_back(through(std::string("C:\\P\\") + file, "C:\\P", outside / "P"));
         return lines;
       }},
      {"a file",
       [&](const fs::path& c, const fs::path&, const fs::path& outside) {
         moveAndLink(c / "P/B.PRT", outside / "B.PRT");
       },
       [](const fs::path&, const fs::path& outside) {
         return std::vector<std::string>{"C:\\P\\B.PRT: a symlink that leads outside the drive C: (to " +
                                         (outside / "B.PRT").string() + ")"};
       }},
      {"a directory into another drive",
       [&](const fs::path& c, const fs::path& u, const fs::path&) { moveAndLink(c / "P/Top Dir", u / "Top Dir"); },
       [&](const fs::path& u, const fs::path&) {
         // Being inside the installation does not help: a target in the users directory is still
         // outside C:, the drive the path started on. Only the two files in Top Dir are affected.
         return std::vector<std::string>{through("C:\\P\\Top Dir\\A.SLDPRT", "C:\\P\\Top Dir", u / "Top Dir"),
                                         through("C:\\P\\Top Dir\\TOP.SLDASM", "C:\\P\\Top Dir", u / "Top Dir")};
       }},
      {"a relative symlink beneath the drive",
       [](const fs::path& c, const fs::path&, const fs::path&) {
         // The link text REAL is relative and is resolved from the directory that holds the link,
         // so P leads to its sibling on the same drive and nothing is reported.
         fs::rename(c / "P", c / "REAL");
         fs::create_directory_symlink("REAL", c / "P");
       },
       [](const fs::path&, const fs::path&) { return std::vector<std::string>{}; }},
      {"the drive root",
       [&](const fs::path& c, const fs::path&, const fs::path& outside) { moveAndLink(c, outside / "C"); },
       [](const fs::path&, const fs::path&) { return std::vector<std::string>{}; }},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    CreateInstallation(dir / "vault", ParseManifest(testing::SmallProduct()));
    fs::create_directory(dir / "outside");
    c.change(dir / "vault/vault/C", dir / "vault/users", dir / "outside");
    // The temporary directory may itself be reached through a symlink, while the report names the
    // resolved target. The expected paths are therefore made canonical, or the texts could differ
    // on such a system.
    EXPECT_EQ(Lines(Verify(dir / "vault").problems),
              Lines(c.expected(fs::canonical(dir / "vault/users"), fs::canonical(dir / "outside"))))
        << c.name;
  }
}

// A share's root is left as a drive's is; a path on no mapped root, or one
// that names nothing, is nowhere.
TEST(VerifyInstallationTest, AShareIsLeftThroughASymlinkAsADriveIs) {
  test::TempDir dir;
  dir.Write("outside/A.SLDPRT", "");
  std::filesystem::create_directories(dir / "share");
  std::filesystem::create_directory_symlink(dir / "outside", dir / "share/X");
  // Here fs is the project's own namespace, not the std::filesystem alias that the test above
  // declares in its own scope. The share is mapped in capitals and looked up in small letters
  // below, so finding it depends on ignoring case.
  const fs::DriveMap drives({{"\\\\SRV\\DOCS", dir / "share"}});
  SymlinkEscapes escapes(drives);
  const SymlinkEscapes::Resolution out = escapes.Resolve("\\\\srv\\docs\\X\\A.SLDPRT");
  ASSERT_EQ(out.state, SymlinkEscapes::State::Outside);
  // The message keeps the path in the letter case it was asked for, but names the share as it is
  // spelled in the map.
  EXPECT_EQ(DescribeEscape("\\\\srv\\docs\\X\\A.SLDPRT", out.escape),
            "\\\\srv\\docs\\X\\A.SLDPRT: reached through the symlink \\\\srv\\docs\\X, which leads outside the "
            "share \\\\SRV\\DOCS (to " +
                std::filesystem::canonical(dir / "outside").string() + ")");
  // X leads outside, yet B.SLDPRT does not exist there, so the answer is Missing and not Outside.
  EXPECT_EQ(escapes.Resolve("\\\\SRV\\DOCS\\X\\B.SLDPRT").state, SymlinkEscapes::State::Missing);
  EXPECT_EQ(escapes.Resolve("D:\\X\\A.SLDPRT").state, SymlinkEscapes::State::Missing);
  // The symlink itself counts as outside when it is the last part of the path, with no file named
  // beneath it.
  EXPECT_EQ(escapes.Resolve("\\\\SRV\\DOCS\\X").state, SymlinkEscapes::State::Outside);
}

// A file that should be a document and is not is named with what is wrong
// with it, and stands in for the document in the other checks; a file that
// nothing names and that has no document's extension is not the vault's.
TEST(VerifyInstallationTest, NamesEveryFileThatIsNoValidDocument) {
  test::TempDir dir;
  CreateInstallation(dir / "vault", ParseManifest(testing::SmallProduct()));
  const std::filesystem::path p = dir / "vault/vault/C/P";
  const auto bytes = [](const std::filesystem::path& file) { return testing::ReadBytes(file); };
  const auto write = [](const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  };
  write(p / "Top Dir/TOP.SLDASM", "garbage");
  const std::string sub = bytes(p / "SUB.SLDASM");
  // Only the first byte changes and the length stays the same, so the signature alone is broken;
  // the reason is the same as for the file of plain garbage.
  write(p / "SUB.SLDASM", "X" + sub.substr(1));
  const std::string b = bytes(p / "B.PRT");
  // Cuts off the last two bytes and leaves the start intact, so this damage lies at the end of the
  // file and not in the signature.
  write(p / "B.PRT", b.substr(0, b.size() - 2));
  std::string drawing = bytes(p / "A.SLDDRW");
  // Flipping one bit always changes the byte, whatever it held, and keeps the file's length. The
  // signature is still good, so the damage has to be found in the reference table.
  drawing.back() ^= 0x20;
  write(p / "A.SLDDRW", drawing);
  // No database row or reference names this file; its document extension alone makes it subject to
  // the check. The text file after it has neither and must not appear in the report.
  write(p / "LOOSE.SLDPRT", "");
  write(p / "notes.txt", "not a document, and nobody says it is");

  const VerifyReport report = Verify(dir / "vault");
  const auto reason = [&](const std::string& host) { return host + " is not a document of the CAD application: "; };
  // An ASSERT, because the loop below indexes the problems. Exactly five also means that the
  // damaged files cause no further lines about their references or rows.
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
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The ends of the B.PRT and LOOSE.SLDPRT messages are left open.
    EXPECT_EQ(report.problems[i].rfind(expected[i].first + expected[i].second, 0), 0u) << report.problems[i];
  }
}

// SQLite's own check finds a zeroed page, which would otherwise only make
// rows go missing; the damaged database is not compared further.
TEST(VerifyInstallationTest, ReportsADamagedSqliteDatabase) {
  test::TempDir dir;
  CreateInstallation(dir / "vault", ParseManifest(testing::SmallProduct()));
  const std::string page = testing::Query(dir / "vault", "PRAGMA page_size").front().begin()->second;
  const std::string root =
      testing::Query(dir / "vault", "SELECT rootpage FROM sqlite_master WHERE name = 'PARENT_CHILD'")
          .front()["rootpage"];
  {
    // Opening for both reading and writing keeps the rest of the database file; output alone would
    // truncate it. The enclosing block closes the stream, and so flushes it, before the verifier
    // reads the file.
    std::fstream db(dir / "vault/velmora.db", std::ios::binary | std::ios::in | std::ios::out);
    // SQLite numbers pages from 1, so page n starts at (n - 1) times the page size: with pages of
    // 4096 bytes, root page 5 starts at 16384.
    db.seekp(static_cast<std::streamoff>((std::stoll(root) - 1) * std::stoll(page)));
    db << std::string(static_cast<std::size_t>(std::stoll(page)), '\0');
  }
  const VerifyReport report = Verify(dir / "vault");
  // SQLite may describe one damaged page in several lines, so only the first problem and the
  // closing note are pinned down.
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
  // Problems found from the files come before those found from the parent-child rows, and the text
  // compared here fixes that order.
  EXPECT_EQ(Lines(Verify(dir / "broken").problems),
            "C:\\WORK\\TOP.SLDASM: component reference to C:\\WORK\\MISSING.SLDPRT (occurrence 1): no such file\n"
            "parent-child row 1003 -> 1000 (index 1): C:\\WORK\\SUB.SLDASM has no component or view reference to "
            "C:\\WORK\\TOP.SLDASM with that index\n"
            "parent-child row 1003 -> 4242 (index 1): no document row for the child\n");
}

TEST(VerifyInstallationTest, AGeneratedProductAgreesWithItsDatabase) {
  test::TempDir dir;
  GeneratorOptions options;
  // The 2000 documents have files and the 10000 unrelated ones are rows only, which gives 2000
  // files but 2000 + 10000 = 12000 documents below.
  options.documents = 2000;
  options.unrelated = 10000;
  options.payload = 64;
  GenerateInstallation(dir / "generated", options);
  const VerifyReport report = Verify(dir / "generated");
  EXPECT_TRUE(report.Ok()) << Lines(report.problems);
  EXPECT_EQ(report.files, 2000u);
  EXPECT_EQ(report.documents, 12000u);
  // Joining 2000 documents into one structure takes at least 1999 links; a document used in more
  // than one place adds further ones.
  EXPECT_GE(report.links, 1999u);
  const auto top = testing::Query(dir / "generated", "SELECT ID, T FROM DOCUMENTS WHERE UNIQUE_ID = 1000");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].at("T"), "A");
}

TEST(VerifyInstallationTest, GeneratorRefusesWhatCannotFit) {
  GeneratorOptions options;
  // One top, 3 children and 3 * 3 grandchildren make 13 places at depth 2 and fanout 3, so 50
  // documents cannot be placed.
  options.documents = 50;
  options.depth = 2;
  options.fanout = 3;
  options.drawings = 0;
  // The message is checked as well as the type, hence the explicit try. FAIL is reached only if
  // nothing was thrown.
  try {
    GenerateManifest(options);
    FAIL() << "13 places held 50 documents";
  } catch (const InstallationError& error) {
    EXPECT_NE(std::string(error.what()).find("do not fit into depth 2 and fanout 3"), std::string::npos)
        << error.what();
  }
  // Exactly 13 documents fill every place, so the limit itself is still accepted.
  options.documents = 13;
  EXPECT_EQ(GenerateManifest(options).documents.size(), 13u);
}

}  // namespace
}  // namespace velmora::install
