/*
 * Builds installations from JSON manifests and inspects the result from outside: folders, message
 * files, document files and database rows. A build goes from ParseManifest to CreateInstallation,
 * and the tests then load the configuration from disk, so it must be readable as well as written.
 * The later tests make the build fail at different stages and check that the disk is as it was
 * before. The expected values for uids, paths and projects come from the small-product example
 * manifest.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "InstallFixture.h"
#include "TempDir.h"
#include "cad/DocumentFile.h"
#include "install/CreateInstallation.h"
#include "install/Schema.h"
#include "install/SchemaSql.h"

namespace velmora::install {
namespace {

using testing::Query;
using testing::ReadBytes;
using testing::SmallProduct;

class CreateInstallationTest : public ::testing::Test {
 protected:
  // The folder does not exist beforehand, and its name holds a blank, so every test that uses this
  // helper also covers paths with blanks.
  std::filesystem::path Install(const std::string& json) {
    std::filesystem::path folder = dir_ / "vault install";
    CreateInstallation(folder, ParseManifest(json));
    return folder;
  }
  test::TempDir dir_;
};

TEST_F(CreateInstallationTest, BuildsFoldersConfigurationAndMessageFiles) {
  const auto folder = Install(SmallProduct());
  for (const char* path :
       {"tmp", "users/designer", "users/Anna_Rossi", "vault/C/VAULT/SHARED", "vault/C/VAULT/LOCAL/designer",
        "LANG/ENGLISH", "LANG/ITALIAN", "LANG/FRENCH", "LANG/GERMAN", "LANG/SPANISH"})
    EXPECT_TRUE(std::filesystem::is_directory(folder / path)) << path;

  const InstallationConfig config = LoadInstallationConfig(folder);
  EXPECT_EQ(config.usersDirectory, "U:\\");
  EXPECT_EQ(config.pdmOptions.at("USER_NAME"), "designer");
  EXPECT_EQ(config.pdmOptions.at("PROJECT_ID"), "ONE");
  EXPECT_EQ(config.pdmOptions.at("LOCAL_CHECKOUT_DIRECTORY"), "C:\\VAULT\\LOCAL\\designer\\");

  const std::string main = ReadBytes(folder / "velmora.msg");
  for (const auto& [key, name] : kLogicalNames)
    EXPECT_NE(main.find(std::string(key) + "\t\"" + std::string(name) + "\"\r\n"), std::string::npos) << key;
  EXPECT_EQ(main.find("\n"), main.find("\r\n") + 1);  // no bare line feeds
  // The two kinds of message file differ in their separator: dbfields.msg has a tab between key
  // and value, VELMORA_CUSTOM.MSG a blank.
  EXPECT_NE(ReadBytes(folder / "LANG/GERMAN/dbfields.msg").find("NAME_FIELD_ID\t\"ID\"\r\n"), std::string::npos);
  EXPECT_NE(ReadBytes(folder / "VELMORA_CUSTOM.MSG").find("NAME_FIELD_PROJECT \"PROJECT\"\r\n"), std::string::npos);
}

TEST_F(CreateInstallationTest, WritesDocumentFilesWithTheirReferencesAndCopies) {
  const auto folder = Install(SmallProduct());
  // A drive becomes a directory under vault, so C:\P\Top Dir\TOP.SLDASM is found at vault/C/P/Top
  // Dir/TOP.SLDASM. The references inside the file keep the Windows form.
  const auto top = cad::ReadDocumentFile(folder / "vault/C/P/Top Dir/TOP.SLDASM");
  ASSERT_EQ(top.references.size(), 3u);
  // The part is used twice by this assembly, and each use is a reference of its own. This is the
  // second, so its occurrence is 2.
  EXPECT_EQ(top.references[1], (cad::Reference{cad::ReferenceKind::Component, "C:\\P\\Top Dir\\A.SLDPRT", 2, ""}));
  // rfind with position 0 tests whether the text starts with the header. The header counts towards
  // the 256 bytes checked next.
  EXPECT_EQ(top.payload.rfind("VELMORA FIXTURE 1000 vault\n", 0), 0u);
  EXPECT_EQ(top.payload.size(), 256u);

  const auto drawing = cad::ReadReferences(folder / "vault/C/P/A.SLDDRW");
  ASSERT_EQ(drawing.size(), 1u);
  EXPECT_EQ(drawing[0].kind, cad::ReferenceKind::DrawingView);
  // The first reference of this part is an in-context one, which gets no PARENT_CHILD row: the
  // links expected in the next test have no parent 1003.
  EXPECT_EQ(cad::ReadReferences(folder / "vault/C/P/B.PRT")[0].kind, cad::ReferenceKind::InContext);

  // The shared copy and the user's checked-out copy differ from the vault file.
  EXPECT_EQ(
      cad::ReadDocumentFile(folder / "vault/C/VAULT/SHARED/SUB.SLDASM").payload.rfind("VELMORA FIXTURE 1002 shared", 0),
      0u);
  EXPECT_EQ(cad::ReadDocumentFile(folder / "vault/C/VAULT/LOCAL/designer/B.PRT")
                .payload.rfind("VELMORA FIXTURE 1003 local", 0),
            0u);
}

TEST_F(CreateInstallationTest, WritesDocumentProjectAndParentChildRows) {
  const auto folder = Install(SmallProduct());
  const auto documents = Query(folder,
                               "SELECT UNIQUE_ID, ID, T, FILE_NAME, FILE_DIRECTORY, STATE, CHECK_OUT_BY, "
                               "PROJECT, COST, DESCRIPTION FROM DOCUMENTS ORDER BY UNIQUE_ID");
  // Five documents and two projects share the table. The uids run on from 1000 without a gap, so
  // row i of the documents is uid 1000 + i.
  ASSERT_EQ(documents.size(), 7u);
  EXPECT_EQ(documents[0].at("FILE_DIRECTORY"), "C:\\P\\Top Dir\\");
  EXPECT_EQ(documents[0].at("FILE_NAME"), "TOP.SLDASM");
  EXPECT_EQ(documents[0].at("T"), "A");
  EXPECT_EQ(documents[0].at("STATE"), "Checked in");
  EXPECT_EQ(documents[0].at("PROJECT"), "ONE");
  EXPECT_EQ(documents[1].at("DESCRIPTION"), "Part A");
  // Query returns text, and the database may format a number its own way, so the cost is compared
  // as a number.
  EXPECT_EQ(std::stod(documents[1].at("COST")), 12.5);
  EXPECT_EQ(documents[3].at("T"), "P");  // .PRT counts as a part
  // Uid 1003 is the part with a copy in the user's local directory, so its state and its
  // CHECK_OUT_BY must agree with that.
  EXPECT_EQ(documents[3].at("STATE"), "Being modified");
  EXPECT_EQ(documents[3].at("CHECK_OUT_BY"), "designer");
  EXPECT_EQ(documents[4].at("PROJECT"), "TWO");
  // Projects are rows of kind "0" named by their ID, after the documents.
  EXPECT_EQ(documents[5].at("UNIQUE_ID"), "1005");
  EXPECT_EQ(documents[5].at("T"), "0");
  EXPECT_EQ(documents[6].at("ID"), "TWO");

  const auto links = Query(folder,
                           "SELECT PARENT_UNIQUE_ID, CHILD_UNIQUE_ID, LINK_INDEX FROM PARENT_CHILD "
                           "ORDER BY PARENT_UNIQUE_ID, CHILD_UNIQUE_ID, LINK_INDEX");
  // Each row is folded into "parent>child#index" so that one comparison shows a missing, extra or
  // wrong link. Two uses of part 1001 in 1000 give indexes 1 and 2, while the drawing 1004 refers
  // to its model with index 0.
  std::vector<std::string> seen;
  for (const auto& link : links)
    seen.push_back(link.at("PARENT_UNIQUE_ID") + ">" + link.at("CHILD_UNIQUE_ID") + "#" + link.at("LINK_INDEX"));
  EXPECT_EQ(seen,
            (std::vector<std::string>{"1000>1001#1", "1000>1001#2", "1000>1002#1", "1002>1003#1", "1004>1001#0"}));
}

TEST_F(CreateInstallationTest, TheDocumentTableHasEveryFieldColumn) {
  // A manifest may leave out everything else: this one has no documents, drives or users.
  const auto folder = Install(R"({"added_columns": ["COLOUR"]})");
  const InstallationConfig config = LoadInstallationConfig(folder);
  InstallationDatabase database(config);
  std::vector<std::string> names;
  for (const Column& column : database.Connection().TableColumns("DOCUMENTS")) names.push_back(column.name);
  std::vector<std::string> expected;
  for (const SchemaColumn& column : DocumentColumns({"COLOUR"})) expected.push_back(column.name);
  // The comparison covers order as well as names, so the table must be created in the order
  // DocumentColumns gives, with added columns at the end.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(expected.front(), "UNIQUE_ID");
  EXPECT_EQ(expected.back(), "COLOUR");
  EXPECT_EQ(std::count(expected.begin(), expected.end(), "T"), 1);
  // The child's id is a column of PARENT_CHILD and must not slip into the document table.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), "CHILD_UNIQUE_ID"), 0);
}

TEST_F(CreateInstallationTest, ANonEmptyFolderIsRefusedAndKept) {
  const auto folder = dir_ / "taken";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "keep.txt") << "mine";
  try {
    CreateInstallation(folder, ParseManifest(SmallProduct()));
    FAIL() << "a non-empty folder was accepted";
  } catch (const InstallationError& error) {
    // The message must name the folder, so that the user can see which one was refused.
    EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadBytes(folder / "keep.txt"), "mine");
  // The empty braces make the end iterator. One entry means that nothing was added beside keep.txt
  // before the refusal.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(CreateInstallationTest, ManifestErrorsCreateNothing) {
  const char* manifests[] = {
      R"({"documents": [{"uid": 1, "id": "A", "path": "Q:\\A.SLDPRT"}]})",  // unmapped drive
      R"({"drives": {"D": "../outside"}})",                                 // outside the folder
      R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\VAULT\\SHARED\\A.SLDPRT", "shared_copy": true}]})",
      R"({"added_columns": ["COLOUR", "COLOUR"]})",  // fails in the database
  };
  // The checks look at the parent, not just the install folder, because CreateInstallation also
  // makes missing parents and must take those back. The repeated column fails as late as the
  // database, when there may be much to undo.
  for (const char* json : manifests) {
    const auto folder = dir_ / "new parent" / "install";
    EXPECT_ANY_THROW(CreateInstallation(folder, ParseManifest(json))) << json;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new parent")) << json;
  }
  // An empty folder that was there stays, and stays empty.
  const auto empty = dir_ / "empty";
  std::filesystem::create_directory(empty);
  // Here the folder itself was the caller's, so a failed build removes its contents and leaves the
  // folder.
  EXPECT_ANY_THROW(CreateInstallation(empty, ParseManifest(manifests[3])));
  EXPECT_TRUE(std::filesystem::is_empty(empty));
}

TEST_F(CreateInstallationTest, TheOdbcFilesMayBeThereBeforeAndStayWhenABuildFails) {
  const auto folder = dir_ / "with odbc";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "odbc.ini") << "[PDM]\n";
  std::ofstream(folder / "odbcinst.ini") << "[Driver]\n";
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  // The undo must tell what the build made from what it found: emptying the whole folder would
  // delete the two ODBC files.
  EXPECT_ANY_THROW(CreateInstallation(folder, ParseManifest(R"({"added_columns": ["COLOUR", "COLOUR"]})")));
  EXPECT_EQ(entries(), (std::vector<std::string>{"odbc.ini", "odbcinst.ini"}));

  // The same folder is used again, which shows that a failed build leaves nothing that would get
  // it refused.
  CreateInstallation(folder, ParseManifest(SmallProduct()));
  EXPECT_EQ(ReadBytes(folder / "odbc.ini"), "[PDM]\n");
  EXPECT_TRUE(std::filesystem::exists(folder / "installation.toml"));
}

TEST_F(CreateInstallationTest, AnIncompleteDatabaseTargetCreatesNothing) {
  struct Case {
    sql::DataSource source;
    const char* message;
  };
  // One case names a driver outside the supported list, the other a supported driver with an empty
  // database name.
  const Case cases[] = {
      {{"QMYSQL", "velmora", "", 0, "", {}}, "QSQLITE, QPSQL or QODBC, not \"QMYSQL\""},
      {{"QPSQL", "", "db.example.com", 0, "", {}}, "the database is missing"},
  };
  for (const Case& c : cases) {
    const auto folder = dir_ / "new parent" / "install";
    try {
      // The manifest is valid, so the failure can come from the database target alone.
      CreateInstallation(folder, ParseManifest(SmallProduct()), {c.source, "dba", {}});
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const InstallationError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new parent")) << c.message;
  }
}

}  // namespace
}  // namespace velmora::install
