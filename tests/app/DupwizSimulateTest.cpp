/*
 * Runs dupwiz's simulate command inside the test process and checks its exit status, its two
 * output streams and the JSON it prints. The fixture builds three installations once for the
 * suite, one from the sample product and two from the manifests below; a test that needs other
 * data builds its own. Runs go through Simulate, which puts the installation and the selection
 * before the command and a test's own options after it. Across the tests status 0 stands for a
 * finished plan, 1 for a simulation that failed, 2 for a usage error and 3 for a refused start.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FileBytes.h"
#include "InProcess.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/Manifest.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::ProcessResult;

// What a reader checks against the sample: every component of PUMP-1000 once,
// then the three drawings, in the directories they came from, and the tree
// with every occurrence under its new name.
constexpr const char* kSamplePlan = R"(Duplcation info  :
9 components and 3 drawings will be duplicated 

Documents to duplicate (12)
  NEW FILE_NAME                                                     ID             FILE_DIRECTORY                            FILE_NAME             DOCUMENT_UID
  C:\VAULT\SHARED\Pump Station\PUMP-1000_Rev1.SLDASM                PUMP-1000      C:\VAULT\SHARED\Pump Station\             PUMP-1000.SLDASM      1000
  C:\VAULT\SHARED\Pump Station\BASE-1300_Rev1.SLDPRT                BASE-1300      C:\VAULT\SHARED\Pump Station\             BASE-1300.SLDPRT      1300
  C:\VAULT\SHARED\Standard Parts\BOLT-M8-1400_Rev1.SLDPRT           BOLT-M8-1400   C:\VAULT\SHARED\Standard Parts\           BOLT-M8-1400.SLDPRT   1400
  C:\VAULT\SHARED\Pump Station\Impeller\IMPELLER-1100_Rev1.SLDASM   IMPELLER-1100  C:\VAULT\SHARED\Pump Station\Impeller\    IMPELLER-1100.SLDASM  1100
  C:\VAULT\SHARED\Pump Station\Impeller\BLADE-1110_Rev1.SLDPRT      BLADE-1110     C:\VAULT\SHARED\Pump Station\Impeller\    BLADE-1110.SLDPRT     1110
  C:\VAULT\SHARED\Pump Station\Impeller\HUB-1120_Rev1.SLDPRT        HUB-1120       C:\VAULT\SHARED\Pump Station\Impeller\    HUB-1120.SLDPRT       1120
  C:\VAULT\SHARED\Pump Station\Motor Unit\MOTOR-1200_Rev1.SLDASM    MOTOR-1200     C:\VAULT\SHARED\Pump Station\Motor Unit\  MOTOR-1200.SLDASM     1200
  C:\VAULT\SHARED\Pump Station\Motor Unit\HOUSING-1220_Rev1.SLDPRT  HOUSING-1220   C:\VAULT\SHARED\Pump Station\Motor Unit\  HOUSING-1220.SLDPRT   1220
  C:\VAULT\SHARED\Pump Station\Motor Unit\SHAFT-1210_Rev1.SLDPRT    SHAFT-1210     C:\VAULT\SHARED\Pump Station\Motor Unit\  SHAFT-1210.SLDPRT     1210
  C:\VAULT\SHARED\Pump Station\Drawings\PUMP-1000_Rev1.SLDDRW       PUMP-1000-D    C:\VAULT\SHARED\Pump Station\Drawings\    PUMP-1000.SLDDRW      2000
  C:\VAULT\SHARED\Pump Station\Impeller\BLADE-1110_Rev1.SLDDRW      BLADE-1110-D   C:\VAULT\SHARED\Pump Station\Impeller\    BLADE-1110.SLDDRW     2110
  C:\VAULT\SHARED\Pump Station\Motor Unit\SHAFT-1210_Rev1.SLDDRW    SHAFT-1210-D   C:\VAULT\SHARED\Pump Station\Motor Unit\  SHAFT-1210.SLDDRW     2210

Components not duplicated (0)

Components added due to in context relations (0)

New document structure
  PUMP-1000_Rev1.SLDASM  (AB)
    BASE-1300_Rev1.SLDPRT  (PB)
    BOLT-M8-1400_Rev1.SLDPRT  (PB)
    BOLT-M8-1400_Rev1.SLDPRT  (PB)
    IMPELLER-1100_Rev1.SLDASM  (AB)
      BLADE-1110_Rev1.SLDPRT  (PB)
      BLADE-1110_Rev1.SLDPRT  (PB)
      BLADE-1110_Rev1.SLDPRT  (PB)
      HUB-1120_Rev1.SLDPRT  (PB)
    IMPELLER-1100_Rev1.SLDASM  (AB)
      BLADE-1110_Rev1.SLDPRT  (PB)
      BLADE-1110_Rev1.SLDPRT  (PB)
      BLADE-1110_Rev1.SLDPRT  (PB)
      HUB-1120_Rev1.SLDPRT  (PB)
    MOTOR-1200_Rev1.SLDASM  (AB)
      BOLT-M8-1400_Rev1.SLDPRT  (PB)
      HOUSING-1220_Rev1.SLDPRT  (PB)
      SHAFT-1210_Rev1.SLDPRT  (PB)
)";

// A structure that contains itself, and an assembly whose part's new name is
// taken on disk.
constexpr const char* kFailuresManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "CYC", "path": "C:\\C\\CYC.SLDASM", "components": ["C:\\C\\INNER.SLDASM"]},
    {"uid": 1001, "id": "INNER", "path": "C:\\C\\INNER.SLDASM"},
    {"uid": 2000, "id": "TOP", "path": "C:\\T\\TOP.SLDASM", "components": ["C:\\T\\A.SLDPRT"]},
    {"uid": 2001, "id": "A", "path": "C:\\T\\A.SLDPRT"},
    {"uid": 2002, "id": "TAKEN", "path": "C:\\T\\A_Rev1.SLDPRT"}
  ],
  "links": [{"parent": 1001, "child": 1000}]
})json";

// Three rows whose new names are taken: two parts and the drawing of a third.
constexpr const char* kConflictsManifest = R"json({
  "documents": [
    {"uid": 3000, "id": "TOP", "path": "C:\\K\\TOP.SLDASM",
     "components": ["C:\\K\\A.SLDPRT", "C:\\K\\B.SLDPRT", "C:\\K\\C.SLDPRT", "C:\\K\\D.SLDPRT"]},
    {"uid": 3001, "id": "A", "path": "C:\\K\\A.SLDPRT"},
    {"uid": 3002, "id": "B", "path": "C:\\K\\B.SLDPRT"},
    {"uid": 3003, "id": "C", "path": "C:\\K\\C.SLDPRT"},
    {"uid": 3004, "id": "D", "path": "C:\\K\\D.SLDPRT"},
    {"uid": 3005, "id": "C-D", "path": "C:\\K\\C.SLDDRW", "views": ["C:\\K\\C.SLDPRT"]},
    {"uid": 3011, "id": "TAKEN-A", "path": "C:\\K\\A_Rev1.SLDPRT"},
    {"uid": 3012, "id": "TAKEN-B", "path": "C:\\K\\B_Rev1.SLDPRT"},
    {"uid": 3013, "id": "TAKEN-C", "path": "C:\\K\\C_Rev1.SLDDRW"}
  ]
})json";

// The three installations are shared by the suite, while home_ belongs to the fixture object,
// which GoogleTest makes anew for each test. A test must leave the shared installations as it
// found them, since the others count on their content whatever the order of the tests.
class DupwizSimulate : public ::testing::Test {
 protected:
  // scratch_ has to be set first: Sample(), Failures() and Conflicts() dereference it to form
  // their paths.
  static void SetUpTestSuite() {
    scratch_ = new test::TempDir();
    install::CreateInstallation(Sample(), install::SampleManifest());
    install::CreateInstallation(Failures(), install::ParseManifest(kFailuresManifest));
    install::CreateInstallation(Conflicts(), install::ParseManifest(kConflictsManifest));
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  // The directory names hold a space, so runs on them also pass a path with a space through
  // --installation as one argument.
  static std::filesystem::path Sample() { return *scratch_ / "sample installation"; }
  static std::filesystem::path Failures() { return *scratch_ / "failures installation"; }
  static std::filesystem::path Conflicts() { return *scratch_ / "conflicts installation"; }

  // dupwiz --installation installation --select selection simulate args...
  ProcessResult Simulate(const std::filesystem::path& installation, const std::string& selection,
                         const std::vector<std::string>& args) {
    // The order matters: --installation and --select stand before the command, options of simulate
    // such as --suffix after it. An empty selection is still passed, as an argument of zero
    // length, so --select has a value and does not take the word simulate for it.
    std::vector<std::string> all{"--installation", installation.string(), "--select", selection, "simulate"};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunDupwiz(all, home_.path());
  }

  // Static because the suite's set-up and tear-down run without a fixture object; valid only
  // between the two.
  static test::TempDir* scratch_;
  test::TempDir home_;
};

test::TempDir* DupwizSimulate::scratch_ = nullptr;

// The whole text is compared, so column widths, the space at the end of the second line and the
// order of the rows all count. The plan has one row per document, 9 components and 3 drawings
// making 12, while the tree has one line per occurrence: 18 lines, with BOLT-M8-1400 three times
// and BLADE-1110 six times.
TEST_F(DupwizSimulate, PrintsThePlanOfTheSampleProduct) {
  const ProcessResult run = Simulate(Sample(), "1000", {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "no progress when standard error is no terminal";
  EXPECT_EQ(run.out, kSamplePlan);
}

// Builds its own installation because it rewrites installation.toml, which in the shared sample
// would change the plan that other tests expect.
TEST_F(DupwizSimulate, TheSamplesLibraryFolderKeepsItsStandardPartOnceItIsTakenIn) {
  test::TempDir installation;
  const std::filesystem::path folder = installation / "sample";
  install::CreateInstallation(folder, install::SampleManifest());
  const std::filesystem::path config = folder / "installation.toml";
  std::string text = test::ReadBytes(config);
  // Between single quotes TOML takes backslashes as they are, so the one before the closing quote
  // escapes nothing and the line is valid once it is no longer a comment.
  const std::string line = "# library_folders = [ 'C:\\VAULT\\SHARED\\Standard Parts\\' ]\n";
  const std::size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << text;
  // As configured, the comment changes nothing.
  EXPECT_EQ(Simulate(folder, "1000", {}).out, kSamplePlan);

  // The two characters are the hash and the space after it.
  text.erase(at, 2);  // the line taken in as it stands
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next run reads it.
  std::ofstream(config, std::ios::binary | std::ios::trunc) << text;
  const ProcessResult run = Simulate(folder, "1000", {"--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json plan = json::parse(run.out);
  const json& controls = plan["controls"];
  // This has to be an ASSERT: the next line indexes row 0 of a const array, and the const
  // operator[] of nlohmann::json does not check bounds.
  ASSERT_EQ(controls["ListViewRem"]["rows"].size(), 1u) << controls["ListViewRem"];
  // 1400 is the bolt, the one sample component under Standard Parts. It occurs three times in the
  // structure and still gives a single row here.
  EXPECT_EQ(controls["ListViewRem"]["rows"][0]["tag"], "1400");
  for (const json& row : controls["ListViewSel"]["rows"])
    EXPECT_EQ(row["text"].get<std::string>().find("Standard Parts"), std::string::npos) << row;
}

// A failed simulation leaves its findings in two places: the controls, where the list of documents
// to duplicate is cleared, and the plan object, which still holds all six rows and marks the ones
// in conflict.
TEST_F(DupwizSimulate, EveryConflictIsToldAtOnceAndThePlanKeepsEveryRow) {
  const ProcessResult run = Simulate(Conflicts(), "3000", {"--json"});
  EXPECT_EQ(run.status, 1) << run.err;
  const json state = json::parse(run.out);
  EXPECT_EQ(state["format"], 1);
  // The first failing check is the run's message, and the dialog is emptied, as ever.
  EXPECT_EQ(state["run_message"], "C:\\K\\A_Rev1.SLDPRT already exists ");
  EXPECT_TRUE(state["controls"]["ListViewSel"]["rows"].empty());

  const json& plan = state["plan"];
  std::vector<std::string> rows;
  // Each row is flattened to one string, so a single comparison checks content, order and count,
  // and a failure prints the whole list. Part C stays "ok" although its drawing is in conflict,
  // because only C_Rev1.SLDDRW is taken and not C_Rev1.SLDPRT.
  for (const json& row : plan["rows"])
    rows.push_back(row["new_path"].get<std::string>() + " " + row["reason"].get<std::string>() + " " +
                   row["kind"].get<std::string>() + " " + (row["conflict"].is_null() ? "ok" : "conflict"));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "C:\\K\\TOP_Rev1.SLDASM component assembly ok", "C:\\K\\A_Rev1.SLDPRT component part conflict",
                      "C:\\K\\B_Rev1.SLDPRT component part conflict", "C:\\K\\C_Rev1.SLDPRT component part ok",
                      "C:\\K\\D_Rev1.SLDPRT component part ok", "C:\\K\\C_Rev1.SLDDRW drawing drawing conflict"}));
  // Index 1 is the row of A, after the assembly at index 0. The unique ID is text in the JSON,
  // although the manifest gives it as a number.
  EXPECT_EQ(plan["rows"][1]["source_path"], "C:\\K\\A.SLDPRT");
  EXPECT_EQ(plan["rows"][1]["source_unique_id"], "3001");
  EXPECT_EQ(plan["rows"][1]["new_id"], "A_Rev1");

  std::vector<std::string> conflicts;
  // Row numbers in conflicts count from 1, whereas the array counts from 0: A at index 1 is row 2,
  // B at index 2 is row 3 and the drawing of C at index 5 is row 6.
  for (const json& conflict : plan["conflicts"])
    conflicts.push_back(std::to_string(conflict["row"].get<int>()) + " " + conflict["message"].get<std::string>());
  EXPECT_EQ(conflicts, (std::vector<std::string>{"2 C:\\K\\A_Rev1.SLDPRT already exists ",
                                                 "3 C:\\K\\B_Rev1.SLDPRT already exists ",
                                                 "6 C:\\K\\C_Rev1.SLDDRW already exists "}));

  // The Reports page lists them beside the report box.
  std::vector<std::string> listed;
  // In this list the item's text is the row number, counted from 1 as in conflicts, and the first
  // sub-item is the new path without the words of the message.
  for (const json& row : state["controls"]["ListViewConflicts"]["rows"])
    listed.push_back(row["text"].get<std::string>() + " " + row["sub_items"][0].get<std::string>());
  EXPECT_EQ(listed,
            (std::vector<std::string>{"2 C:\\K\\A_Rev1.SLDPRT", "3 C:\\K\\B_Rev1.SLDPRT", "6 C:\\K\\C_Rev1.SLDDRW"}));
  EXPECT_EQ(state["controls"]["MultiPage2"]["value"], 1) << "the Reports page in front";

  // Once the names are free of conflict, the same plan is the dialog's.
  const ProcessResult fixed = Simulate(Conflicts(), "3000", {"--suffix", "_Rev2", "--json"});
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  const json good = json::parse(fixed.out);
  EXPECT_EQ(good["plan"]["rows"].size(), 6u);
  EXPECT_TRUE(good["plan"]["conflicts"].empty());
  EXPECT_EQ(good["plan"]["rows"][5]["reason"], "drawing");
  // Index 5 must mean the same document in both lists: the plan and the dialog keep one order,
  // components first and the drawing last.
  EXPECT_EQ(good["plan"]["rows"][5]["new_path"], good["controls"]["ListViewSel"]["rows"][5]["text"]);
  EXPECT_TRUE(good["controls"]["ListViewConflicts"]["rows"].empty());
}

// The cases fail for different reasons but must leave the dialog in the same state: the reason in
// red in ErrorBox, DupAssembly disabled and the page with value 1 of MultiPage2 in front.
TEST_F(DupwizSimulate, FailuresGiveTheirExactTextsThroughJson) {
  struct Case {
    const char* what;
    std::filesystem::path installation;
    const char* selection;
    std::vector<std::string> options;
    const char* message;
  };
  // In the first case 1210 is the shaft, whose parent MOTOR-1200 is missing from the selection
  // 1000,1210. In the last one the circle comes from two parts of the manifest: "components" puts
  // INNER (1001) under CYC (1000), and the entry in "links" puts CYC back under INNER.
  const Case cases[] = {
      {"a selected part whose assembly is not selected",
       Sample(),
       "1000,1210",
       {"--selected-only"},
       "MOTOR-1200.SLDASM\r\n must be added to the selection"},
      {"a new name taken on disk", Failures(), "2000", {}, "C:\\T\\A_Rev1.SLDPRT already exists "},
      {"a circular structure",
       Failures(),
       "1000",
       {},
       "The assembly structure is circular: CYC.SLDASM (1000) contains INNER.SLDASM (1001) contains CYC.SLDASM "
       "(1000). The structure cannot be duplicated until the circular reference is removed."},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("--json");
    const ProcessResult run = Simulate(c.installation, c.selection, args);
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
    const json state = json::parse(run.out);
    EXPECT_EQ(state["run_message"], c.message) << c.what;
    EXPECT_EQ(state["controls"]["ErrorBox"]["text"], std::string("Duplcation error  :\r\n") + c.message) << c.what;
    // Standard error tells the reason as duplicate does, each line ending with LF alone.
    std::string lines = std::string("Duplcation error  :\n") + c.message;
    // Only the first CR is dropped, which is enough because no message in the table has more than
    // one. "MOTOR-1200.SLDASM\r\n must" turns into "MOTOR-1200.SLDASM\n must"; the other two
    // messages pass unchanged.
    if (const auto cr = lines.find('\r'); cr != std::string::npos) lines.erase(cr, 1);
    EXPECT_EQ(run.err, lines + "\n") << c.what;
    EXPECT_EQ(state["controls"]["ErrorBox"]["fore_color"], json::array({255, 0, 0})) << c.what;
    EXPECT_EQ(state["controls"]["DupAssembly"]["enabled"], false) << c.what;
    EXPECT_EQ(state["controls"]["MultiPage2"]["value"], 1) << c.what;
  }
}

// Control characters that data holds (an ID with an ESC sequence or a CR, a
// selection with a BEL) are written as escapes on standard output and
// standard error, never raw; JSON keeps them as JSON escapes.
TEST_F(DupwizSimulate, ControlCharactersFromDataAreEscaped) {
  test::TempDir scratch;
  const std::filesystem::path folder = scratch.path() / "installation";
  install::CreateInstallation(folder, install::ParseManifest(R"json({"documents": [
    {"uid": 100, "id": "TOP\u001b[2J", "path": "C:\\P\\TOP.SLDASM", "components": ["C:\\P\\AB.SLDPRT"]},
    {"uid": 101, "id": "A\rB", "path": "C:\\P\\AB.SLDPRT"}]})json"));
  const std::filesystem::path report = scratch.path() / "plan.html";
  const ProcessResult plan = Simulate(folder, "100", {"--suffix", "_B", "--report", report.string()});
  EXPECT_EQ(plan.status, 0) << plan.err;
  EXPECT_NE(plan.out.find("TOP\\x1B[2J"), std::string::npos) << plan.out;
  EXPECT_NE(plan.out.find("A\\x0DB"), std::string::npos) << plan.out;
  // A CR anywhere fails here, so this also requires the printed lines to end with LF alone.
  EXPECT_EQ(plan.out.find_first_of("\x1b\r"), std::string::npos) << plan.out;
  std::ifstream page(report, std::ios::binary);
  // The extra parentheses around the first iterator keep this line from being parsed as the
  // declaration of a function.
  const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("TOP\\x1B[2J"), std::string::npos);
  EXPECT_EQ(html.find('\x1b'), std::string::npos);

  // \a is BEL, 0x07. A hex escape would not do in this literal, because \x takes in all hex digits
  // that follow and would swallow the two zeros. The expected 1\x0700 therefore reads as "1", the
  // escape \x07 and the digits "00".
  const ProcessResult refused = Simulate(folder, "1\a00", {});
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.err, "No document with unique ID 1\\x0700\n");
  const ProcessResult state = Simulate(folder, "1\a00", {"--json"});
  // Parsing turns the JSON escape back into the BEL itself, hence the comparison with the raw
  // character.
  EXPECT_EQ(json::parse(state.out)["messages"], json::array({"No document with unique ID 1\a00"}));
}

// The command line accepts an empty value after --with; it is the simulation that rejects it,
// hence status 1 and not 2.
TEST_F(DupwizSimulate, AnEmptyReplacementTextIsAskedForOnTheNameOptionsPage) {
  const ProcessResult run = Simulate(Sample(), "1000", {"--replace", "PUMP", "--with", "", "--json"});
  EXPECT_EQ(run.status, 1) << run.err;
  const json state = json::parse(run.out);
  EXPECT_EQ(state["controls"]["ErrorBox"]["text"], "Duplcation error  :\r\nPlease set the replacement string values");
  EXPECT_EQ(state["controls"]["MultiPage1"]["value"], 2);
  EXPECT_EQ(state["controls"]["AsmTree"]["nodes"], json::array()) << "the structure is not read";
}

// Renames apply in the order given, each to the result of the one before: BASE-1300_Rev1 becomes
// BASE-9, and only then can the second option find BASE-9 and make it BASE-10. The first also
// shows that paths match without regard to case, the second that the argument is split at its
// first equals sign, since C:\NEW=1 survives in the target.
TEST_F(DupwizSimulate, RenamesEditRowsOfThePlanAndTheTreeFollows) {
  const ProcessResult run =
      Simulate(Sample(), "1000",
               {"--rename", "c:\\vault\\shared\\pump station\\base-1300_rev1.sldprt=C:\\NEW\\BASE-9.SLDPRT", "--rename",
                "C:\\NEW\\BASE-9.SLDPRT=C:\\NEW=1\\BASE-10.SLDPRT", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  const json state = json::parse(run.out);
  // A renamed row keeps its place and its tag: index 1 is still the document 1300, as in the plan
  // without renames.
  const json& row = state["controls"]["ListViewSel"]["rows"][1];
  EXPECT_EQ(row["tag"], "1300");
  EXPECT_EQ(row["text"], "C:\\NEW=1\\BASE-10.SLDPRT") << "a row is found by its current text";
  EXPECT_EQ(state["controls"]["AsmTree1"]["nodes"][1]["text"], "BASE-10.SLDPRT");
  EXPECT_EQ(state["controls"]["DupAssembly"]["enabled"], true) << "an edit does not invalidate the simulation";
}

// Whether a path is in the plan can be told only after the plan is made, yet a miss counts as a
// usage error, and standard output stays empty instead of showing a plan without the wanted edit.
TEST_F(DupwizSimulate, ARenameOfAPathThePlanDoesNotHoldIsAUsageError) {
  const ProcessResult run = Simulate(Sample(), "1000", {"--rename", "C:\\NOWHERE\\X.SLDPRT=C:\\NEW\\X.SLDPRT"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "dupwiz: --rename C:\\NOWHERE\\X.SLDPRT=C:\\NEW\\X.SLDPRT: no row of the plan has the path "
            "\"C:\\NOWHERE\\X.SLDPRT\"\n");
}

// With --remove-like "^B" the names that begin with B keep their old form: BASE, BOLT and BLADE
// are listed without _Rev1, the other six with it. The message gives each name once, in the order
// of its first node, although BOLT-M8-1400 has several nodes.
TEST_F(DupwizSimulate, AClickOnANodeTheTreeDoesNotShowIsAUsageError) {
  const ProcessResult run = Simulate(Sample(), "1000", {"--remove-like", "^B", "--click-node", "MOTOR-9.SLDASM"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "dupwiz: --click-node MOTOR-9.SLDASM: no node of \"New document structure\" shows "
            "\"MOTOR-9.SLDASM\"; it shows: PUMP-1000_Rev1.SLDASM, BASE-1300.SLDPRT, BOLT-M8-1400.SLDPRT, "
            "IMPELLER-1100_Rev1.SLDASM, BLADE-1110.SLDPRT, HUB-1120_Rev1.SLDPRT, MOTOR-1200_Rev1.SLDASM, "
            "HOUSING-1220_Rev1.SLDPRT, SHAFT-1210_Rev1.SLDPRT\n");
}

// With --json a refused start still prints an object. Its reason is read from messages, whereas
// the reason of a failed simulation is read from run_message.
TEST_F(DupwizSimulate, ARefusedStartIsReportedAsSuch) {
  const ProcessResult run = Simulate(Sample(), "", {"--json"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(json::parse(run.out)["messages"], json::array({"Please select an assembly,part or drawing"}));
}

}  // namespace
}  // namespace velmora
