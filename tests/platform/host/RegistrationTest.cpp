/*
 * Checks on each back end that saving a document in the CAD application, while NO_INPUT_SAVE_MODE
 * is on, gives it a row in DOCUMENTS and its references their rows in PARENT_CHILD. A test writes
 * the document file and the script file and then saves; the fields come from the script, the links
 * from the document's references. The test then reads the tables, and the host's messages when a
 * save is refused. Script and messages outlast a single save, so a test writes the script before
 * the save that needs it and clears old messages where it counts them. Further tests cover commits
 * put off over several saves, and failures that must leave no rows behind.
 */
#include <gtest/gtest.h>

#include "HostInstallation.h"
#include "cad/DocumentFile.h"
#include "pdm/DocumentRows.h"

namespace velmora::test {
namespace {

using host::PdmHost;

// Both folders end in a backslash because file names are appended to them directly, and because
// FILE_DIRECTORY holds the folder in that form.
const std::string kFolder = "C:\\VAULT\\Pump Assembly\\";
const std::string kCopies = "C:\\VAULT\\Copies\\";

class Registration : public ::testing::TestWithParam<Backend> {
 protected:
  // Without a PostgreSQL server the installation stays empty, and vault() must not be used then.
  // Otherwise each test starts with its own installation, an existing folder for the copies and
  // the save mode switched on.
  void SetUp() override {
    if (GetParam() == Backend::Postgres && !FindPostgresTestServer()) {
      ReportNoPostgresServer();
      return;
    }
    installation.emplace(GetParam());
    std::filesystem::create_directories(vault().HostPath(kCopies));
    ASSERT_EQ(vault().Call("Option NO_INPUT_SAVE_MODE 1"), 1);
  }

  // A document file at path with the references, as the copy run leaves it.
  void WriteDocument(const std::string& path, std::vector<cad::Reference> references) {
    // The payload is made from the path, so files at different paths differ in content too.
    cad::WriteDocumentFile(vault().HostPath(path), {"payload of " + path, std::move(references)});
  }

  // The bytes must already be in the installation's code page; the tests with names beyond ASCII
  // therefore pass Windows-1252 bytes here, but Unicode paths to WriteDocument.
  void WriteScript(const std::string& lines) { vault().WriteTempFile(hostprotocol::kScriptFile, lines); }

  // Opens, saves and closes the document through the CAD application.
  bool Save(const std::string& path, CadDocumentType type) {
    // The result of OpenDoc is not looked at: a document that did not open shows when ActivateDoc
    // returns null. The document is closed after a refused save as well, so that a test can write
    // the same path again and save it afresh.
    vault().Cad().OpenDoc(path, type);
    CadDocument* document = vault().Cad().ActivateDoc(path);
    if (document == nullptr) return false;
    const bool saved = document->Save2(true);
    vault().Cad().CloseDoc(path);
    return saved;
  }

  // The children of the document registered under fileName, as "ID|index".
  std::vector<std::string> Links(const std::string& fileName) {
    // The inner joins show a link only when parent and child both have a row. The parent is found
    // by its exact file name in whatever folder, so a test needs a name that is registered once.
    return vault().Rows(
        "SELECT C.ID, L.LINK_INDEX FROM PARENT_CHILD L JOIN DOCUMENTS P ON P.UNIQUE_ID = L.PARENT_UNIQUE_ID "
        "JOIN DOCUMENTS C ON C.UNIQUE_ID = L.CHILD_UNIQUE_ID WHERE P.FILE_NAME = '" +
        fileName + "' ORDER BY C.ID, L.LINK_INDEX");
  }
  // The number of documents, then the number of links, as text. A test compares the pair before
  // and after a save to show that neither table grew; rows of a batch not yet committed are not in
  // it.
  std::vector<std::string> Counts() {
    return {vault().Rows("SELECT COUNT(*) FROM DOCUMENTS").at(0),
            vault().Rows("SELECT COUNT(*) FROM PARENT_CHILD").at(0)};
  }

  // Dereferences the optional without a check, so it is valid only once SetUp has created the
  // installation.
  HostInstallation& vault() { return *installation; }
  std::optional<HostInstallation> installation;
};

TEST_P(Registration, APartGetsItsRowFromTheScriptFile) {
  const std::string highest = vault().Rows("SELECT MAX(UNIQUE_ID) FROM DOCUMENTS").at(0);
  WriteDocument(kCopies + "SHAFT_Rev1.SLDPRT", {});
  // Each line tests a rule of the script: a value may itself hold "=", since the name ends at the
  // first one; field names ignore case, so the second description repeats the first and loses; an
  // empty line at the end does no harm.
  WriteScript(
      "@CURRENT_PROJECT=PRJ-2\r\nID=SHAFT_Rev1\r\nCONFIGURATION=Long\r\nDESCRIPTION=Drive shaft = main\r\n"
      "COST=12.5\r\nSTATE=Being modified\r\ndescription=ignored, the first line counts\r\n\r\n");
  ASSERT_TRUE(Save(kCopies + "SHAFT_Rev1.SLDPRT", CadDocumentType::Part))
      << ::testing::PrintToString(vault().Messages());

  // STATE reads "Checked in" although the script says "Being modified", and CREATED_BY is filled
  // although the script does not name it. NOTES was not given and comes out empty, hence the "|"
  // at the end. The unique ID is the highest one before the save plus 1.
  EXPECT_EQ(vault().Rows("SELECT UNIQUE_ID, ID, T, CONFIGURATION, FILE_NAME, FILE_DIRECTORY, STATE, CREATED_BY, "
                         "PROJECT, DESCRIPTION, COST, NOTES FROM DOCUMENTS WHERE ID = 'SHAFT_Rev1'"),
            std::vector<std::string>{std::to_string(std::stoll(highest) + 1) +
                                     "|SHAFT_Rev1|P|Long|SHAFT_Rev1.SLDPRT|C:\\VAULT\\Copies\\|Checked in|designer|"
                                     "PRJ-2|Drive shaft = main|12.5|"});
  EXPECT_TRUE(Links("SHAFT_Rev1.SLDPRT").empty());
  EXPECT_TRUE(vault().Messages().empty());
}

// A registration changes what a run's rows say: the host forgets them, so a
// document registered while a run is open is found by its next answer.
TEST_P(Registration, ARegistrationMakesTheHostForgetTheRunsRows) {
  DocumentRows rows;
  vault().Platform().Host().ShareRunRows(rows);
  const DocumentRows::Run run(rows);
  const std::string next = std::to_string(std::stoll(vault().Rows("SELECT MAX(UNIQUE_ID) FROM DOCUMENTS").at(0)) + 1);
  // Asks for the unique ID the coming registration will take, while nothing has it yet. If the
  // host kept its rows for the whole run, it would answer 0 again after the save.
  ASSERT_EQ(vault().Call("FetchByUid " + next + " ID"), 0);
  ASSERT_EQ(vault().Call("FetchByUid 1001 ID"), 1);
  WriteDocument(kCopies + "SHAFT_Rev1.SLDPRT", {});
  WriteScript("@CURRENT_PROJECT=PRJ-2\r\nID=SHAFT_Rev1\r\n");
  ASSERT_TRUE(Save(kCopies + "SHAFT_Rev1.SLDPRT", CadDocumentType::Part))
      << ::testing::PrintToString(vault().Messages());
  ASSERT_EQ(vault().Call("FetchByUid " + next + " ID"), 1);
  // The answer must also carry the new document's data, not just report that a row exists.
  EXPECT_EQ(vault().TempFileBytes(hostprotocol::kQueryFile), "ID=SHAFT_Rev1\r\n");
}

TEST_P(Registration, AnAssemblyAndADrawingGetTheirParentChildRows) {
  // The copy's references point at registered documents; letter case does not matter.
  WriteDocument(kCopies + "PUMP_Rev1.SLDASM",
                {{cad::ReferenceKind::Component, kFolder + "SHAFT.SLDPRT", 1, "Long"},
                 {cad::ReferenceKind::Component, "c:\\vault\\pump assembly\\shaft.sldprt", 2, "Long"},
                 {cad::ReferenceKind::Component, kFolder + "HOUSING.SLDPRT", 1, ""},
                 {cad::ReferenceKind::InContext, kFolder + "SEAL A.SLDPRT", 0, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=PUMP_Rev1\r\nCONFIGURATION=\r\n");
  ASSERT_TRUE(Save(kCopies + "PUMP_Rev1.SLDASM", CadDocumentType::Assembly))
      << ::testing::PrintToString(vault().Messages());
  // The two references to SHAFT are spelled differently but reach the same document, giving it the
  // indexes 1 and 2. The in-context reference to SEAL A gets no row, and the save succeeds all the
  // same.
  EXPECT_EQ(Links("PUMP_Rev1.SLDASM"), (std::vector<std::string>{"HOUSING|1", "SHAFT|1", "SHAFT|2"}));

  // A drawing named like its model carries the model's ID.
  WriteDocument(kCopies + "PUMP_Rev1.SLDDRW", {{cad::ReferenceKind::DrawingView, kCopies + "PUMP_REV1.SLDASM", 0, ""},
                                               {cad::ReferenceKind::DrawingView, kFolder + "SHAFT.SLDPRT", 0, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=PUMP_Rev1\r\nCONFIGURATION=\r\n");
  ASSERT_TRUE(Save(kCopies + "PUMP_Rev1.SLDDRW", CadDocumentType::Drawing))
      << ::testing::PrintToString(vault().Messages());
  // Both views carry the number 0 in the file, yet their rows have the indexes 0 and 1: a
  // drawing's links are numbered by their order. The view finds the assembly by its path, so it
  // does not matter that the drawing has the same ID.
  EXPECT_EQ(Links("PUMP_Rev1.SLDDRW"), (std::vector<std::string>{"PUMP_Rev1|0", "SHAFT|1"}));
  EXPECT_EQ(vault().Rows("SELECT T, FILE_NAME FROM DOCUMENTS WHERE ID = 'PUMP_Rev1' ORDER BY T"),
            (std::vector<std::string>{"A|PUMP_Rev1.SLDASM", "D|PUMP_Rev1.SLDDRW"}));
}

// The script file is in the installation's code page (Windows-1252 here), the
// rows Unicode; a reference finds its document without regard to the case of
// ASCII letters, and on every back end alike only of those.
TEST_P(Registration, NamesBeyondAsciiAreRegisteredAndFoundAlikeOnEveryBackEnd) {
  WriteDocument(kCopies + "Gr\u00f6\u00dfe 5 \u20ac.SLDPRT", {});
  // The literal is split after \xdf because a hex escape takes in every hex digit that follows,
  // and the "e" of the name is one. In Windows-1252 the bytes 0x80, 0x96 and 0x99 are the euro
  // sign, the en dash and the trade mark sign, as the rows below show in Unicode.
  WriteScript(
      "@CURRENT_PROJECT=PRJ-1\r\nID=Gr\xf6\xdf"
      "e 5 \x80\r\nDESCRIPTION=Relay \x96 chipKIT\x99\r\n");
  ASSERT_TRUE(Save(kCopies + "Gr\u00f6\u00dfe 5 \u20ac.SLDPRT", CadDocumentType::Part))
      << ::testing::PrintToString(vault().Messages());
  EXPECT_EQ(vault().Rows("SELECT ID, DESCRIPTION FROM DOCUMENTS WHERE FILE_NAME LIKE 'Gr%'"),
            std::vector<std::string>{"Gr\u00f6\u00dfe 5 \u20ac|Relay \u2013 chipKIT\u2122"});

  WriteDocument(kCopies + "BOARD.SLDASM",
                {{cad::ReferenceKind::Component, "c:\\vault\\copies\\gr\u00f6\u00dfe 5 \u20ac.sldprt", 1, ""},
                 {cad::ReferenceKind::Component, kCopies + "GR\u00d6\u00dfE 5 \u20ac.SLDPRT", 2, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=BOARD\r\n");
  ASSERT_TRUE(Save(kCopies + "BOARD.SLDASM", CadDocumentType::Assembly))
      << ::testing::PrintToString(vault().Messages());
  // Only the first reference has a row; the one that matched nothing did not make the save fail.
  EXPECT_EQ(Links("BOARD.SLDASM"), std::vector<std::string>{"Gr\u00f6\u00dfe 5 \u20ac|1"});

  // The same file under a name that differs only in case (a twin another
  // session copied at once) is registered once.
  WriteDocument(kCopies + "gr\u00f6\u00dfe 5 \u20ac.sldprt", {});
  WriteScript(
      "@CURRENT_PROJECT=PRJ-1\r\nID=gr\xf6\xdf"
      "e 5 \x80\r\n");
  // The ID differs in case, and IDs compare exactly, so it is the path that gets this save
  // refused.
  EXPECT_FALSE(Save(kCopies + "gr\u00f6\u00dfe 5 \u20ac.sldprt", CadDocumentType::Part));
  // The check must be fatal: back() on an empty list is undefined.
  ASSERT_FALSE(vault().Messages().empty());
  EXPECT_NE(vault().Messages().back().find("gr\u00f6\u00dfe 5 \u20ac.sldprt is already registered, as unique ID"),
            std::string::npos)
      << vault().Messages().back();
  // PostgreSQL's LIKE minds case and SQLite's does not for ASCII letters. UPPER makes the count
  // include both spellings on either back end.
  EXPECT_EQ(vault().Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE UPPER(FILE_NAME) LIKE 'GR%'"),
            std::vector<std::string>{"1"});
  vault().ClearMessages();

  // A byte that the code page leaves undefined is refused, naming it.
  WriteDocument(kCopies + "X.SLDPRT", {});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=X\x81\r\n");
  EXPECT_FALSE(Save(kCopies + "X.SLDPRT", CadDocumentType::Part));
  ASSERT_FALSE(vault().Messages().empty());
  EXPECT_NE(vault().Messages().back().find("line 2 holds the byte 0x81, which is no character of the code page "
                                           "Windows-1252"),
            std::string::npos)
      << vault().Messages().back();
}

// A sub-assembly used under two parents is saved after the first of them
// when assemblies are registered in reverse list order: the parent's row for
// it waits until it is registered, and is written with it.
TEST_P(Registration, AReferenceToADocumentRegisteredLaterGetsItsRowThen) {
  WriteDocument(kCopies + "FRAME_B.SLDASM", {{cad::ReferenceKind::Component, kCopies + "SUB_B.SLDASM", 1, ""},
                                             {cad::ReferenceKind::Component, kFolder + "SHAFT.SLDPRT", 1, ""},
                                             {cad::ReferenceKind::Component, kCopies + "sub_b.sldasm", 2, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=FRAME_B\r\n");
  ASSERT_TRUE(Save(kCopies + "FRAME_B.SLDASM", CadDocumentType::Assembly))
      << ::testing::PrintToString(vault().Messages());
  // SUB_B has no row yet, so only the link to SHAFT is written. The save succeeds and the two
  // references to SUB_B wait.
  EXPECT_EQ(Links("FRAME_B.SLDASM"), (std::vector<std::string>{"SHAFT|1"}));

  WriteDocument(kCopies + "SUB_B.SLDASM", {{cad::ReferenceKind::Component, kFolder + "SHAFT.SLDPRT", 1, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=SUB_B\r\n");
  ASSERT_TRUE(Save(kCopies + "SUB_B.SLDASM", CadDocumentType::Assembly))
      << ::testing::PrintToString(vault().Messages());
  // Registering SUB_B adds both waiting rows to FRAME_B, including the one whose reference was
  // spelled in small letters, and each keeps its own index.
  EXPECT_EQ(Links("FRAME_B.SLDASM"), (std::vector<std::string>{"SHAFT|1", "SUB_B|1", "SUB_B|2"}));
  EXPECT_EQ(Links("SUB_B.SLDASM"), (std::vector<std::string>{"SHAFT|1"}));
}

TEST_P(Registration, AnIdIsUniqueAmongDocumentsOfOneKind) {
  struct Case {
    std::string path;  // in the copies' folder
    std::string id;
    std::string refusal;  // "" when registered
  };
  // The order counts, since each registered case stays for the later ones: "SHAFT 2.SLDDRW" is
  // refused only because SHAFT.SLDDRW took the ID before it. A project's ID is refused even for a
  // drawing, although drawings, parts and assemblies may share one.
  const Case cases[] = {
      {"SHAFT.SLDASM", "SHAFT", ""},  // a part has the ID
      {"SHAFT.SLDDRW", "SHAFT", ""},  // a part and an assembly have it
      {"PUMP 2.SLDASM", "PUMP", "the ID PUMP is already registered for an assembly"},
      {"SHAFT 2.SLDPRT", "SHAFT", "the ID SHAFT is already registered for a part"},
      {"SHAFT 2.SLDDRW", "SHAFT", "the ID SHAFT is already registered for a drawing"},
      {"OTHER.SLDDRW", "PRJ-2", "the ID PRJ-2 is already registered for a project"},
      {"shaft.sldprt", "shaft", ""},  // IDs compare exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    vault().ClearMessages();
    WriteDocument(kCopies + c.path, {});
    WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=" + c.id + "\r\n");
    // Counted anew for each case, because the registered cases before it have added rows.
    const std::vector<std::string> before = Counts();
    const CadDocumentType type = c.path.ends_with(".SLDASM")   ? CadDocumentType::Assembly
                                 : c.path.ends_with(".SLDDRW") ? CadDocumentType::Drawing
                                                               : CadDocumentType::Part;
    // An empty refusal stands for success, so the save must return true exactly when no refusal is
    // expected.
    EXPECT_EQ(Save(kCopies + c.path, type), c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_TRUE(vault().Messages().empty()) << ::testing::PrintToString(vault().Messages());
      EXPECT_EQ(vault().Rows("SELECT ID FROM DOCUMENTS WHERE FILE_NAME = '" + c.path + "'"),
                std::vector<std::string>{c.id});
    } else {
      EXPECT_EQ(vault().Messages(),
                std::vector<std::string>{"Saving " + kCopies + c.path + ": not registered in the PDM: " + c.refusal});
      // The CAD application reports the host's message word for word as its own failure, so a
      // caller of the save can see the reason too.
      EXPECT_EQ(vault().Cad().LastFailure(), vault().Messages().back());
      EXPECT_EQ(Counts(), before);
    }
  }
}

TEST_P(Registration, ShortExtensionsCountUnlessSwitchedOff) {
  WriteDocument(kCopies + "OLD.PRT", {});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=OLD\r\n");
  ASSERT_TRUE(Save(kCopies + "OLD.PRT", CadDocumentType::Part));
  // From here on, .PRT no longer makes a document a part. The value that switches the option on is
  // -1, not 1.
  ASSERT_EQ(vault().Call("Option DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW -1"), 1);
  WriteDocument(kCopies + "OLDER.PRT", {});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=OLDER\r\n");
  ASSERT_TRUE(Save(kCopies + "OLDER.PRT", CadDocumentType::Part));
  // Both files were opened as parts, yet only OLD has "P": the kind in the row follows the
  // extension and the option, not the type given to OpenDoc. OLD sorts before OLDER, which fixes
  // the order of the two results.
  EXPECT_EQ(vault().Rows("SELECT T FROM DOCUMENTS WHERE ID IN ('OLD', 'OLDER') ORDER BY ID"),
            (std::vector<std::string>{"P", "G"}));
}

TEST_P(Registration, RefusalsWriteNothingAndSayWhy) {
  struct Case {
    std::string name;
    std::vector<cad::Reference> references;
    std::string script;
    std::string reason;
  };
  // Each script breaks one rule and the rest of it is valid, so the reason found belongs to that
  // rule. A field name is the text before the first "=", which is why the second case is reported
  // up to its "--". Lines are counted from 1.
  const Case cases[] = {
      {"unknown field", {}, "@CURRENT_PROJECT=PRJ-1\r\nID=NEW\r\nCOLOUR=red\r\n", "\"COLOUR\""},
      {"field that is no name",
       {},
       "@CURRENT_PROJECT=PRJ-1\r\nID=NEW\r\nID) VALUES (1); --=x\r\n",
       "\"ID) VALUES (1); --\""},
      {"ID of an assembly", {}, "@CURRENT_PROJECT=PRJ-1\r\nID=PUMP\r\n", "ID PUMP is already registered"},
      {"ID of a project", {}, "@CURRENT_PROJECT=PRJ-1\r\nID=PRJ-2\r\n", "already registered"},
      {"no ID", {}, "@CURRENT_PROJECT=PRJ-1\r\nDESCRIPTION=x\r\n", "no ID"},
      {"number that is none", {}, "@CURRENT_PROJECT=PRJ-1\r\nID=NEW\r\nCOST=cheap\r\n", "\"cheap\""},
      {"line without =", {}, "@CURRENT_PROJECT=PRJ-1\r\nID=NEW\r\ngarbage\r\n", "line 3 has no \"=\""},
      {"no project", {}, "ID=NEW\r\n", "no @CURRENT_PROJECT line"},
      {"two projects", {}, "@CURRENT_PROJECT=PRJ-1\r\n@CURRENT_PROJECT=PRJ-2\r\nID=NEW\r\n", "second time"},
  };
  // One count serves all the cases, because none of them may add a row. That is also why they can
  // all save the same file.
  const std::vector<std::string> before = Counts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDocument(kCopies + "NEW.SLDASM", c.references);
    WriteScript(c.script);
    EXPECT_FALSE(Save(kCopies + "NEW.SLDASM", CadDocumentType::Assembly));
    // Exactly one message per refusal; this holds only because the messages are cleared at the end
    // of each round.
    ASSERT_EQ(vault().Messages().size(), 1u);
    EXPECT_NE(vault().Messages()[0].find("Saving C:\\VAULT\\Copies\\NEW.SLDASM: not registered in the PDM: "),
              std::string::npos)
        << vault().Messages()[0];
    EXPECT_NE(vault().Messages()[0].find(c.reason), std::string::npos) << vault().Messages()[0];
    EXPECT_EQ(Counts(), before);
    vault().ClearMessages();
  }
}

TEST_P(Registration, ADatabaseFailureAfterTheDocumentRowRollsItBack) {
  vault().Rows("DROP TABLE PARENT_CHILD");  // the links cannot be written
  // The reference to the registered SHAFT gives the save a link to write, which fails without the
  // table.
  WriteDocument(kCopies + "NEW.SLDASM", {{cad::ReferenceKind::Component, kFolder + "SHAFT.SLDPRT", 1, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=NEW\r\n");
  EXPECT_FALSE(Save(kCopies + "NEW.SLDASM", CadDocumentType::Assembly));
  ASSERT_EQ(vault().Messages().size(), 1u);
  EXPECT_NE(vault().Messages()[0].find("PARENT_CHILD"), std::string::npos) << vault().Messages()[0];
  // The document's own row must not stay behind alone; it would make the second save below fail,
  // with its path and ID already registered.
  EXPECT_TRUE(vault().Rows("SELECT UNIQUE_ID FROM DOCUMENTS WHERE ID = 'NEW'").empty());

  // Once the table is back, the same save registers the document once.
  vault().Rows(
      "CREATE TABLE PARENT_CHILD (PARENT_UNIQUE_ID INTEGER NOT NULL, CHILD_UNIQUE_ID INTEGER NOT NULL, "
      "LINK_INDEX INTEGER NOT NULL)");
  vault().ClearMessages();
  EXPECT_TRUE(Save(kCopies + "NEW.SLDASM", CadDocumentType::Assembly)) << ::testing::PrintToString(vault().Messages());
  EXPECT_EQ(vault().Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE ID = 'NEW'"), std::vector<std::string>{"1"});
  // The second save also writes the link that could not be written before.
  EXPECT_EQ(Links("NEW.SLDASM"), std::vector<std::string>{"SHAFT|1"});
}

TEST_P(Registration, AMissingScriptFileIsRefused) {
  WriteDocument(kCopies + "NEW.SLDPRT", {});
  // remove() returns false for a file that is not there instead of throwing, so it does not matter
  // whether a script file exists at this point.
  std::filesystem::remove(vault().TempFile(hostprotocol::kScriptFile));
  EXPECT_FALSE(Save(kCopies + "NEW.SLDPRT", CadDocumentType::Part));
  ASSERT_EQ(vault().Messages().size(), 1u);
  EXPECT_NE(vault().Messages()[0].find("vlmscrpt.out does not exist"), std::string::npos) << vault().Messages()[0];
}

TEST_P(Registration, WithTheModeOffASaveRegistersNothing) {
  // SetUp switched the mode on; the document and script below would otherwise be registered.
  ASSERT_EQ(vault().Call("Option NO_INPUT_SAVE_MODE 0"), 1);
  const std::vector<std::string> before = Counts();
  WriteDocument(kCopies + "NEW.SLDPRT", {{cad::ReferenceKind::Component, kFolder + "NOWHERE.SLDPRT", 1, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=NEW\r\n");
  EXPECT_TRUE(Save(kCopies + "NEW.SLDPRT", CadDocumentType::Part));
  EXPECT_EQ(Counts(), before);
  // The save succeeds without a message, even though the document has a reference and a script is
  // waiting.
  EXPECT_TRUE(vault().Messages().empty());
}

// With commits deferred, the saves wait in one transaction until the option
// is set again: each document is still registered or refused whole, a path
// held in another case is still found (a row from before the batch, or one
// the batch wrote), and other clients see the rows only once committed.
TEST_P(Registration, DeferredSavesAreCommittedTogetherEachWhole) {
  ASSERT_EQ(vault().Call("Option DEFER_REGISTRATION_COMMIT 1"), 1);
  std::filesystem::create_directories(vault().HostPath("C:\\VAULT\\COPIES\\"));  // a twin of the copies' folder
  const std::vector<std::string> before = Counts();
  struct Case {
    std::string path;
    std::string id;
    std::string refusal;  // "" when registered
  };
  // NEW comes first so that later cases meet a row of the same batch that is not committed yet.
  // The next three paths have IDs of their own, so only the path can get them refused;
  // shaft.sldprt meets a row from before the batch. OTHER comes last to show that refusals in
  // between neither end the batch nor undo NEW.
  const Case cases[] = {
      {kCopies + "NEW.SLDPRT", "NEW", ""},
      {kCopies + "PUMP 2.SLDASM", "PUMP", "the ID PUMP is already registered for an assembly"},
      {kCopies + "new.sldprt", "NEW 2", "new.sldprt is already registered, as unique ID"},
      {"C:\\VAULT\\COPIES\\New.SLDPRT", "NEW 3", "New.SLDPRT is already registered, as unique ID"},
      {kFolder + "shaft.sldprt", "SHAFT 2", "shaft.sldprt is already registered, as unique ID 1001"},
      {kCopies + "OTHER.SLDASM", "OTHER", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    vault().ClearMessages();
    // Only OTHER has a reference, and it names NEW, so its link must find a row that is still
    // uncommitted.
    WriteDocument(c.path,
                  c.path.ends_with("OTHER.SLDASM")
                      ? std::vector<cad::Reference>{{cad::ReferenceKind::Component, kCopies + "NEW.SLDPRT", 1, ""}}
                      : std::vector<cad::Reference>{});
    WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=" + c.id + "\r\n");
    EXPECT_EQ(Save(c.path, c.path.ends_with(".SLDASM") ? CadDocumentType::Assembly : CadDocumentType::Part),
              c.refusal.empty());
    if (!c.refusal.empty()) {
      ASSERT_EQ(vault().Messages().size(), 1u);
      EXPECT_NE(vault().Messages()[0].find(c.refusal), std::string::npos) << vault().Messages()[0];
    }
  }
  EXPECT_EQ(Counts(), before) << "nothing is seen before the commit";
  // Setting the option to 1 again commits the batch and leaves deferring on, so the save of LAST
  // below waits as well.
  ASSERT_EQ(vault().Call("Option DEFER_REGISTRATION_COMMIT 1"), 1);
  EXPECT_EQ(vault().Rows("SELECT ID FROM DOCUMENTS WHERE FILE_DIRECTORY = '" + kCopies + "' ORDER BY ID"),
            (std::vector<std::string>{"NEW", "OTHER"}));
  // The link to NEW was committed together with both documents.
  EXPECT_EQ(Links("OTHER.SLDASM"), std::vector<std::string>{"NEW|1"});

  // The end of the save mode commits the next ones.
  WriteDocument(kCopies + "LAST.SLDPRT", {});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=LAST\r\n");
  ASSERT_TRUE(Save(kCopies + "LAST.SLDPRT", CadDocumentType::Part));
  // Ending the save mode commits too, without the deferring option being set again.
  ASSERT_EQ(vault().Call("Option NO_INPUT_SAVE_MODE 0"), 1);
  EXPECT_EQ(vault().Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE ID = 'LAST'"), std::vector<std::string>{"1"});
}

// A commit that fails registers nothing of its batch and the command fails,
// telling why; the
// parent-child rows that waited are as before it, and the next batch
// registers.
TEST_P(Registration, ADeferredCommitThatFailsRegistersNothingOfItsBatch) {
  if (GetParam() != Backend::Postgres) GTEST_SKIP() << "only PostgreSQL checks a constraint at the commit";
  vault().Rows(
      "CREATE FUNCTION refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN RAISE EXCEPTION 'refused at the commit'; END $$");
  // A trigger that is initially deferred runs at the commit, not at the insert. The save below
  // therefore succeeds, and only the commit of the batch raises the error.
  vault().Rows(
      "CREATE CONSTRAINT TRIGGER refuse_at_commit AFTER INSERT ON DOCUMENTS DEFERRABLE INITIALLY DEFERRED "
      "FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()");
  ASSERT_EQ(vault().Call("Option DEFER_REGISTRATION_COMMIT 1"), 1);
  const std::vector<std::string> before = Counts();
  // LATER is not registered, so the link from TOP has to wait; it is this waiting link that must
  // vanish with the batch.
  WriteDocument(kCopies + "TOP.SLDASM", {{cad::ReferenceKind::Component, kCopies + "LATER.SLDPRT", 1, ""}});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=TOP\r\n");
  ASSERT_TRUE(Save(kCopies + "TOP.SLDASM", CadDocumentType::Assembly));
  vault().ClearMessages();
  // The command returns 0 when the commit fails, where it returned 1 above.
  EXPECT_EQ(vault().Call("Option DEFER_REGISTRATION_COMMIT 1"), 0);
  ASSERT_EQ(vault().Messages().size(), 1u);
  EXPECT_NE(vault().Messages()[0].find("refused at the commit"), std::string::npos) << vault().Messages()[0];
  EXPECT_EQ(Counts(), before);

  // This needs the failed commit to have ended the host's transaction: PostgreSQL would make the
  // DROP wait for an open one that had inserted into DOCUMENTS.
  vault().Rows("DROP TRIGGER refuse_at_commit ON DOCUMENTS");
  WriteDocument(kCopies + "LATER.SLDPRT", {});
  WriteScript("@CURRENT_PROJECT=PRJ-1\r\nID=LATER\r\n");
  ASSERT_TRUE(Save(kCopies + "LATER.SLDPRT", CadDocumentType::Part)) << ::testing::PrintToString(vault().Messages());
  // Setting the option to 0 commits what is waiting, and so puts LATER into the table.
  ASSERT_EQ(vault().Call("Option DEFER_REGISTRATION_COMMIT 0"), 1);
  // The one row is LATER's, since TOP was lost with its batch.
  EXPECT_EQ(vault().Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE ID IN ('TOP', 'LATER')"), std::vector<std::string>{"1"});
  // Had the link from TOP still been waiting, registering LATER would have written it, for a
  // parent that has no row.
  EXPECT_EQ(vault().Rows("SELECT COUNT(*) FROM PARENT_CHILD"), std::vector<std::string>{before[1]})
      << "no row waited for LATER from the batch that failed";
}

// Runs each test of the fixture once per back end, with the back end's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, Registration, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace velmora::test
