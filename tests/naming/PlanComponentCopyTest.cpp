/*
 * Plans copies of single documents on an installation built from a manifest, and checks what
 * PlanComponentCopy returns and which rows it appends to the component table. It returns "0" when
 * the plan holds and the message for the user otherwise. Rows pile up from call to call, so a test
 * that starts over must call ResetComponentTable first. The component is checked and appended
 * before its drawing, so a failing drawing leaves the component's row behind. Two planned rows
 * with one path pass the single plans and are found afterwards by FindRepeatedNewPath.
 */
#include <gtest/gtest.h>

#include "NamingWizard.h"
#include "naming/NewNames.h"
#include "wizard/ComponentTable.h"

namespace velmora {
namespace {

using test::NamingWizard;

// One part for each naming check, a part with its drawing, two parts of one
// name in two directories, a drawing that shows two parts, and a part whose
// drawing's name has a letter case of its own; a share is mapped beside
// drive C:.
constexpr char kManifest[] = R"json({
  "drives": {"\\\\srv\\share": "share"},
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\P\\TOP.SLDASM",
     "components": ["C:\\P\\A.SLDPRT", "C:\\P\\B.SLDPRT", "C:\\Q\\A.SLDPRT"]},
    {"uid": 1001, "id": "A", "path": "C:\\P\\A.SLDPRT"},
    {"uid": 1002, "id": "A-DRW", "path": "C:\\P\\A.SLDDRW", "views": ["C:\\P\\A.SLDPRT"]},
    {"uid": 1003, "id": "B", "path": "C:\\P\\B.SLDPRT"},
    {"uid": 1004, "id": "B_Rev1", "path": "C:\\OLD\\B_OLD.SLDPRT", "file": false},
    {"uid": 1005, "id": "M", "path": "C:\\P\\M.SLDPRT", "file": false},
    {"uid": 1006, "id": "E", "path": "C:\\P\\E.SLDPRT"},
    {"uid": 1007, "id": "E_Rev1", "path": "C:\\P\\E_Rev1.SLDPRT"},
    {"uid": 1008, "id": "F", "path": "C:\\P\\F.SLDPRT"},
    {"uid": 1009, "id": "F-DRW", "path": "C:\\P\\F.SLDDRW", "views": ["C:\\P\\F.SLDPRT"]},
    {"uid": 1010, "id": "F_Rev1-DRW", "path": "C:\\P\\F_Rev1.SLDDRW", "row": false},
    {"uid": 1011, "id": "A-Q", "path": "C:\\Q\\A.SLDPRT"},
    {"uid": 1012, "id": "G", "path": "C:\\P\\G.SLDPRT"},
    {"uid": 1013, "id": "H", "path": "C:\\P\\H.SLDPRT"},
    {"uid": 1014, "id": "GH-DRW", "path": "C:\\P\\GH.SLDDRW", "views": ["C:\\P\\G.SLDPRT", "C:\\P\\H.SLDPRT"]},
    {"uid": 1015, "id": "K-1", "path": "C:\\P\\K.SLDPRT"},
    {"uid": 1016, "id": "K-DRW", "path": "C:\\P\\k-sheet.SLDDRW", "views": ["C:\\P\\K.SLDPRT"]}
  ]
})json";

// The manifest is a template argument, so it has to be a named character array; a pointer to a
// string literal is not allowed there.
class PlanComponentCopyTest : public test::SharedInstallationTest<kManifest> {};

// The naming settings of one case: the naming mode and its texts, and the
// new root ("" keeps the original directory).
struct Naming {
  // Filled by position from the cases below. The four strings have one type, so their order
  // (affix, text to replace, replacement, root) is not checked by the compiler.
  NamingMode mode;
  std::string affix, replace, with, root;
};

// The plan of part 1001 under naming, in an emptied component table.
std::string PlanNamed(NamingWizard& wizard, const Naming& naming) {
  // Rows of the case before would otherwise still be there, and the callers' checks for empty
  // lists would fail for the wrong reason.
  ResetComponentTable(wizard.table());
  WizardSettings& settings = wizard.ctx().Settings;
  settings.namingMode = naming.mode;
  settings.affixText = naming.affix;
  settings.replaceText = naming.replace;
  settings.replaceWithText = naming.with;
  // The location choice is set for each case along with the root, so a case without a root is not
  // planned under the root of the case before. keepDirectoryLevels is left alone, and the expected
  // paths count on it being off: part A under E:\X is E:\X\A_Rev1.SLDPRT, without the level P.
  settings.targetDirectories = naming.root.empty() ? TargetDirectories::Original : TargetDirectories::NewRoot;
  settings.newRootDirectory = naming.root;
  return wizard.Plan("1001");
}

TEST_F(PlanComponentCopyTest, NamesTheComponentAndItsDrawingInTheOriginalDirectory) {
  NamingWizard wizard(Installation(), "1000");
  // The test sets no naming options, so the suffix _Rev1 comes from the settings the wizard was
  // started with. The drawing 1002 is not asked for: it is found because it shows part 1001, and
  // it goes to the drawing lists instead of NewPaths.
  EXPECT_EQ(wizard.Plan("1001"), "0");
  const ComponentTable& table = wizard.table();
  EXPECT_EQ(table.NewPaths.Elements(), std::vector<std::string>{"C:\\P\\A_Rev1.SLDPRT"});
  EXPECT_EQ(table.SourceFileNames.Elements(), std::vector<std::string>{"A.SLDPRT"});
  EXPECT_EQ(table.DrawingUids.Elements(), std::vector<std::string>{"1002"});
  EXPECT_EQ(table.DrawingNewPaths.Elements(), std::vector<std::string>{"C:\\P\\A_Rev1.SLDDRW"});
  // Nothing is written while names are planned.
  EXPECT_EQ(wizard.FileBytes("C:\\P\\A_Rev1.SLDPRT"), "<missing>");
  // The streamed text is evaluated only if the assertion fails, that is, when there is at least
  // one message; front() on an empty list would be undefined.
  EXPECT_TRUE(wizard.messages().empty()) << wizard.messages().front();
}

TEST_F(PlanComponentCopyTest, EachCheckFailsWithItsMessageAndAppendsNothing) {
  struct Case {
    const char* what;
    const char* uid;
    NamingMode mode;
    const char* replaceText;
    std::string message;
  };
  // Each part is made to pass the other checks. B_Rev1.SLDPRT is not in C:\P, but the new ID is
  // the base name of the new path, and B_Rev1 already belongs to a document in C:\OLD. M has a
  // database row and no file, and nothing stands in the way of M_Rev1.
  const Case cases[] = {
      {"replacement text not in the name", "1001", NamingMode::Replace, "ZZZ", std::string(kNoNewFileName)},
      // E_Rev1 is both a file and an ID: the disk is asked first.
      {"a file at the new path", "1006", NamingMode::Suffix, "", "C:\\P\\E_Rev1.SLDPRT already exists "},
      {"the new ID is taken by a document elsewhere", "1003", NamingMode::Suffix, "",
       "The ID  B_Rev1  already exists in the database "},
      {"no source file", "1005", NamingMode::Suffix, "", "The file :  C:\\P\\M.SLDPRT  does not exist "},
  };
  NamingWizard wizard(Installation(), "1000");
  for (const Case& c : cases) {
    ResetComponentTable(wizard.table());
    // Mode and texts are set again for each case, since the wizard is shared and the first case
    // leaves it in replacement mode. "NEW" never appears in a result, because "ZZZ" is not found.
    wizard.ctx().Settings.namingMode = c.mode;
    wizard.ctx().Settings.replaceText = c.replaceText;
    wizard.ctx().Settings.replaceWithText = "NEW";
    EXPECT_EQ(wizard.Plan(c.uid), c.message) << c.what;
    EXPECT_TRUE(wizard.table().NewPaths.empty()) << c.what;
    EXPECT_TRUE(wizard.table().SourceFileNames.empty()) << c.what;
    EXPECT_TRUE(wizard.table().DrawingUids.empty()) << c.what;
  }
}

TEST_F(PlanComponentCopyTest, AFailingDrawingLeavesItsComponentInTheTable) {
  NamingWizard wizard(Installation(), "1000");
  // F_Rev1.SLDDRW lies on the disk but has no database row, so it is the file check that stops the
  // drawing. By then the part has passed and its row stands, although the call as a whole returns
  // a message.
  EXPECT_EQ(wizard.Plan("1008"), "C:\\P\\F_Rev1.SLDDRW already exists ");
  EXPECT_EQ(wizard.table().NewPaths.Elements(), std::vector<std::string>{"C:\\P\\F_Rev1.SLDPRT"});
  EXPECT_TRUE(wizard.table().DrawingUids.empty());

  // The part's name holds the replaced text, its drawing's does not.
  ResetComponentTable(wizard.table());
  wizard.ctx().Settings.namingMode = NamingMode::Replace;
  // The text includes the extension: A.SLDPRT contains it and becomes C.SLDPRT, while the drawing
  // A.SLDDRW does not and gets no name.
  wizard.ctx().Settings.replaceText = "A.SLDPRT";
  wizard.ctx().Settings.replaceWithText = "C.SLDPRT";
  EXPECT_EQ(wizard.Plan("1001"), kNoNewFileName);
  EXPECT_EQ(wizard.table().NewPaths.Elements(), std::vector<std::string>{"C:\\P\\C.SLDPRT"});
  EXPECT_TRUE(wizard.table().DrawingNewPaths.empty());
}

TEST_F(PlanComponentCopyTest, FlatAndStructuredNewRoots) {
  NamingWizard wizard(Installation(), "1000");
  WizardSettings& settings = wizard.ctx().Settings;
  settings.targetDirectories = TargetDirectories::NewRoot;
  settings.newRootDirectory = "C:\\NEW\\";

  // The two parts are both called A.SLDPRT. Their directories P and Q, kept below the new root,
  // are what holds the copies apart.
  settings.keepDirectoryLevels = true;
  ASSERT_EQ(wizard.Plan("1001"), "0");
  ASSERT_EQ(wizard.Plan("1011"), "0");
  EXPECT_EQ(wizard.table().NewPaths.Elements(),
            (std::vector<std::string>{"C:\\NEW\\P\\A_Rev1.SLDPRT", "C:\\NEW\\Q\\A_Rev1.SLDPRT"}));
  EXPECT_EQ(wizard.table().DrawingNewPaths.Elements(), std::vector<std::string>{"C:\\NEW\\P\\A_Rev1.SLDDRW"});

  // Flat, both parts land in the new root under one name: the plan says so.
  ResetComponentTable(wizard.table());
  settings.keepDirectoryLevels = false;
  // FindRepeatedNewPath names the unique IDs of the clashing rows. The test therefore fills
  // KeptUids itself, in the order in which the parts are planned, so that the first ID goes with
  // the first new path and the second with the second.
  wizard.table().KeptUids.Append("1001");
  wizard.table().KeptUids.Append("1011");
  ASSERT_EQ(wizard.Plan("1001"), "0");
  // The second plan still returns "0": neither copy is on the disk or in the database yet, and a
  // single plan does not compare its path with the rows planned before.
  ASSERT_EQ(wizard.Plan("1011"), "0");
  EXPECT_EQ(wizard.table().NewPaths.Elements(),
            (std::vector<std::string>{"C:\\NEW\\A_Rev1.SLDPRT", "C:\\NEW\\A_Rev1.SLDPRT"}));
  EXPECT_EQ(FindRepeatedNewPath(wizard.table()),
            "The new path  C:\\NEW\\A_Rev1.SLDPRT  is planned for two documents (unique IDs 1001 and 1011) ");
}

// A copy goes where a Windows file can be: on a mapped drive or share, under
// a name that a Windows file name may have. The component and its drawing are
// checked alike, before anything is appended.
TEST_F(PlanComponentCopyTest, TargetsNoWindowsFileCanHaveAreRefusedNamingWhy) {
  struct Case {
    const char* what;
    NamingMode mode;
    std::string affix;
    std::string root;  // "" keeps the original directory
    std::string message;
  };
  // The message names the first forbidden character and the setting it came from. The suffix with
  // the line break also brings a line feed, a colon and a backslash, yet only 13, the carriage
  // return in front of them, is reported. A bad root is reported with the whole new path instead,
  // since the file name itself is in order.
  const Case cases[] = {
      {"a suffix that climbs out of the directory", NamingMode::Suffix, R"(\..\..\EVIL)", "",
       "The new file name  A\\..\\..\\EVIL.SLDPRT  holds \"\\\", which no file name may hold .\r\n"
       "Please check the suffix"},
      {"a prefix with a drive", NamingMode::Prefix, "D:", "",
       "The new file name  D:A.SLDPRT  holds \":\", which no file name may hold .\r\nPlease check the prefix"},
      {"a suffix with a line break", NamingMode::Suffix, "_B\r\nCHILD=C:\\X", "",
       "The new file name  A_B\r\nCHILD=C:\\X.SLDPRT  holds the control character 13, which no file name may hold "
       ".\r\nPlease check the suffix"},
      {"a replacement with a wildcard", NamingMode::Replace, "", "",
       "The new file name  A*.SLDPRT  holds \"*\", which no file name may hold .\r\n"
       "Please check the replacement string"},
      {"an unmapped drive", NamingMode::Suffix, "_Rev1", "E:\\X",
       "The new path  E:\\X\\A_Rev1.SLDPRT  is on the drive E:, which is not mapped "},
      {"an unmapped share of a mapped server", NamingMode::Suffix, "_Rev1", "\\\\srv\\other",
       "The new path  \\\\srv\\other\\A_Rev1.SLDPRT  is on the share \\\\srv\\other, which is not mapped "},
      {"a host folder", NamingMode::Suffix, "_Rev1", "/tmp/x",
       "The new path  /tmp/x\\A_Rev1.SLDPRT  is not a path on a drive or share "},
      {"a relative folder", NamingMode::Suffix, "_Rev1", "NEW",
       "The new path  NEW\\A_Rev1.SLDPRT  is not a path on a drive or share "},
      {"a root with a forbidden character", NamingMode::Suffix, "_Rev1", "C:\\NE|W",
       "The new path  C:\\NE|W\\A_Rev1.SLDPRT  holds \"|\" in the name  NE|W , which no file name may hold "},
  };
  NamingWizard wizard(Installation(), "1000");
  WizardSettings& settings = wizard.ctx().Settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pair "A" and "A*" goes to each case, but only the replacement case reads it, turning
    // A.SLDPRT into A*.SLDPRT.
    EXPECT_EQ(PlanNamed(wizard, {c.mode, c.affix, "A", "A*", c.root}), c.message);
    EXPECT_TRUE(wizard.table().NewPaths.empty());
    EXPECT_TRUE(wizard.table().DrawingNewPaths.empty());
  }

  // A drawing is checked too: only its name holds the text in exact case, so
  // only its new name takes the "?".
  ResetComponentTable(wizard.table());
  settings.namingMode = NamingMode::Replace;
  settings.replaceText = "k";
  settings.replaceWithText = "k?";
  // The new root is needed here. "k" is found in K.SLDPRT only in another case, so the part keeps
  // its name, and in C:\P its new path would be that of the source, which already exists.
  settings.newRootDirectory = "C:\\NEW\\";
  settings.targetDirectories = TargetDirectories::NewRoot;
  EXPECT_EQ(wizard.Plan("1015"),
            "The new file name  k?-sheet.SLDDRW  holds \"?\", which no file name may hold .\r\n"
            "Please check the replacement string");
  // As with a drawing that already exists, the part planned before the refused drawing keeps its
  // row.
  EXPECT_EQ(wizard.table().NewPaths.Elements(), std::vector<std::string>{"C:\\NEW\\K.SLDPRT"});
  EXPECT_TRUE(wizard.table().DrawingNewPaths.empty());
}

// Names Windows would not keep as given, or that name no copy of the
// source, are refused before anything is planned, whatever brought them in.
TEST_F(PlanComponentCopyTest, NamesThatNameNoCopyOfTheSourceAreRefusedNamingWhy) {
  struct Case {
    const char* what;
    NamingMode mode;
    std::string affix, replace, with;
    std::string root;  // "" keeps the original directory
    std::string message;
  };
  // The device name is judged by what stands before the first dot and in any letter case, so
  // aux.A.SLDPRT is refused like NUL.SLDPRT. The extension is open to replacement as well:
  // ".SLDPRT" replaced by "." leaves "A.", and replaced by ".txt" it would change the kind of
  // document. Replacing "A" by nothing leaves .SLDPRT, whose base name, and with it the ID, is
  // empty.
  const Case cases[] = {
      {"a replacement giving a device's name", NamingMode::Replace, "", "A", "NUL", "",
       "The new path  C:\\P\\NUL.SLDPRT  holds the name  NUL.SLDPRT , which Windows keeps for a device "},
      {"a prefix giving a device's name before two extensions", NamingMode::Prefix, "aux.", "", "", "",
       "The new path  C:\\P\\aux.A.SLDPRT  holds the name  aux.A.SLDPRT , which Windows keeps for a device "},
      {"a replacement leaving a dot at the end", NamingMode::Replace, "", ".SLDPRT", ".", "",
       "The new path  C:\\P\\A.  holds the name  A. , which ends in \".\", as no Windows name may "},
      {"a root ending in a blank", NamingMode::Suffix, "_Rev1", "", "", "C:\\NEW \\",
       "The new path  C:\\NEW \\A_Rev1.SLDPRT  holds the name  NEW  , which ends in a blank, as no Windows name may "},
      {"a replacement leaving no ID", NamingMode::Replace, "", "A", "", "",
       "The new path  C:\\P\\.SLDPRT  leaves the ID of its copy empty "},
      {"a replacement changing the kind", NamingMode::Replace, "", ".SLDPRT", ".txt", "",
       "The copy  C:\\P\\A.txt  of the part  C:\\P\\A.SLDPRT  would be a document of another kind: a copy keeps the "
       "kind of its source "},
  };
  NamingWizard wizard(Installation(), "1000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlanNamed(wizard, {c.mode, c.affix, c.replace, c.with, c.root}), c.message);
    EXPECT_TRUE(wizard.table().NewPaths.empty());
  }
}

TEST_F(PlanComponentCopyTest, NewRootsOnMappedDrivesAndSharesAreTaken) {
  struct Case {
    std::string root;
    std::string part, drawing;
  };
  // Drives and shares are matched without regard to case, but the new path keeps the spelling of
  // the root: \\SRV\Share finds the mapped \\srv\share and stays in capitals. The parts of a root
  // are resolved before the name is joined to it, so C:\P\..\NEW gives C:\NEW.
  const Case cases[] = {
      {"C:\\NEW", "C:\\NEW\\A_Rev1.SLDPRT", "C:\\NEW\\A_Rev1.SLDDRW"},  // no "\\" at its end
      {"c:\\New Root\\", "c:\\New Root\\A_Rev1.SLDPRT", "c:\\New Root\\A_Rev1.SLDDRW"},
      {"\\\\SRV\\Share\\Copies", "\\\\SRV\\Share\\Copies\\A_Rev1.SLDPRT", "\\\\SRV\\Share\\Copies\\A_Rev1.SLDDRW"},
      // A root typed with ".." or "/" is the directory Windows makes of it.
      {"C:\\P\\..\\NEW", "C:\\NEW\\A_Rev1.SLDPRT", "C:\\NEW\\A_Rev1.SLDDRW"},
      {"C:/NEW/", "C:\\NEW\\A_Rev1.SLDPRT", "C:\\NEW\\A_Rev1.SLDDRW"},
  };
  NamingWizard wizard(Installation(), "1000");
  WizardSettings& settings = wizard.ctx().Settings;
  settings.targetDirectories = TargetDirectories::NewRoot;
  for (const Case& c : cases) {
    // The same part can be planned for each root because planning writes no copy; just the rows of
    // the previous root have to go.
    ResetComponentTable(wizard.table());
    settings.newRootDirectory = c.root;
    EXPECT_EQ(wizard.Plan("1001"), "0") << c.root;
    EXPECT_EQ(wizard.table().NewPaths.Elements(), std::vector<std::string>{c.part});
    EXPECT_EQ(wizard.table().DrawingNewPaths.Elements(), std::vector<std::string>{c.drawing});
  }
}

TEST_F(PlanComponentCopyTest, ADrawingIsPlannedOnceThoughItShowsTwoComponentsOrIsKeptItself) {
  NamingWizard wizard(Installation(), "1000");
  // G and H are both shown by the drawing GH. Planning G appends drawing 1014; planning H meets it
  // again and must not append a second row, which FindRepeatedNewPath would report as two
  // documents on one path.
  for (const char* uid : {"1012", "1013"}) {
    wizard.table().KeptUids.Append(uid);
    ASSERT_EQ(wizard.Plan(uid), "0");
  }
  EXPECT_EQ(wizard.table().DrawingUids.Elements(), std::vector<std::string>{"1014"});
  EXPECT_EQ(wizard.table().DrawingNewPaths.Elements(), std::vector<std::string>{"C:\\P\\GH_Rev1.SLDDRW"});
  EXPECT_EQ(FindRepeatedNewPath(wizard.table()), "0");

  // A drawing that is a kept component has its component row, and no second one.
  ResetComponentTable(wizard.table());
  // Both IDs are entered before the first plan. While part 1001 is planned, its drawing 1002 must
  // already be known as kept; otherwise it would get a drawing row there and a component row in
  // its own turn.
  for (const char* uid : {"1001", "1002"}) wizard.table().KeptUids.Append(uid);
  for (const char* uid : {"1001", "1002"}) ASSERT_EQ(wizard.Plan(uid), "0");
  EXPECT_TRUE(wizard.table().DrawingUids.empty());
  EXPECT_EQ(FindRepeatedNewPath(wizard.table()), "0");
}

TEST_F(PlanComponentCopyTest, ADrawingAsTopDocumentBringsNoDrawings) {
  // The wizard is started on the drawing itself. The top document decides whether drawings are
  // brought along, so part 1001, which brings A-DRW in the tests above, brings none here.
  NamingWizard wizard(Installation(), "1002");
  EXPECT_EQ(wizard.Plan("1002"), "0");
  EXPECT_EQ(wizard.Plan("1001"), "0");  // a part that has a drawing
  EXPECT_EQ(wizard.table().NewPaths.Elements(),
            (std::vector<std::string>{"C:\\P\\A_Rev1.SLDDRW", "C:\\P\\A_Rev1.SLDPRT"}));
  EXPECT_TRUE(wizard.table().DrawingUids.empty());
}

}  // namespace
}  // namespace velmora
