/*
 * Runs the duplicate command as a user would, on a fresh installation for each case, and checks
 * its exit status, its output, the files and the database rows. The expected copies come from
 * SampleCopies, which applies a naming rule to the sample's document list, or are written out
 * where the choice or order of documents differs. Successful runs are checked with
 * ExpectCopiesOnly or the vault program's verify command, while failed runs are compared with the
 * file tree taken before them. Some cases change permissions or process limits that the started
 * programs inherit, so those settings must be in place before the run, and the limits are put back
 * after it.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DuplicationInstallation.h"
#include "FileOverride.h"
#include "cad/DocumentLayout.h"
#include "install/Generator.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::Copy;
using test::DuplicationInstallation;
using test::ProcessResult;
using test::WithoutFileOverrideForChildren;

// The directories end in a backslash, so a full path is directory, stem and extension simply
// joined. On disk, drive C: of the installation is its folder vault/C, which is where the prepare
// functions below change files.
constexpr const char* kPump = "C:\\VAULT\\SHARED\\Pump Station\\";
constexpr const char* kImpeller = "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\";
constexpr const char* kMotor = "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\";
constexpr const char* kStandard = "C:\\VAULT\\SHARED\\Standard Parts\\";
constexpr const char* kDrawings = "C:\\VAULT\\SHARED\\Pump Station\\Drawings\\";

// The three parts are kept apart so that a naming rule can put a prefix before the stem or a
// suffix before the extension without taking a path to pieces.
struct SampleDocument {
  std::string directory;
  std::string stem;
  std::string extension;
};

// The sample's documents in the order the plan lists them: the structure's
// components, then the drawings.
const std::vector<SampleDocument>& SampleDocuments() {
  // The order is part of what is tested: the reported copies are compared as a list, and the first
  // entry is the top document, whose copy the run is expected to open. Two documents may share a
  // stem, as PUMP-1000 does for the assembly and its drawing, so a rule that must tell them apart
  // has to look at the extension.
  static const std::vector<SampleDocument> documents = {
      {kPump, "PUMP-1000", ".SLDASM"},        {kPump, "BASE-1300", ".SLDPRT"},
      {kStandard, "BOLT-M8-1400", ".SLDPRT"}, {kImpeller, "IMPELLER-1100", ".SLDASM"},
      {kImpeller, "BLADE-1110", ".SLDPRT"},   {kImpeller, "HUB-1120", ".SLDPRT"},
      {kMotor, "MOTOR-1200", ".SLDASM"},      {kMotor, "HOUSING-1220", ".SLDPRT"},
      {kMotor, "SHAFT-1210", ".SLDPRT"},      {kDrawings, "PUMP-1000", ".SLDDRW"},
      {kImpeller, "BLADE-1110", ".SLDDRW"},   {kMotor, "SHAFT-1210", ".SLDDRW"},
  };
  return documents;
}

std::string Path(const SampleDocument& document) { return document.directory + document.stem + document.extension; }

// Every sample document whose stem keep accepts, copied to newPath of it.
std::vector<Copy> SampleCopies(const std::function<std::string(const SampleDocument&)>& newPath,
                               const std::function<bool(const SampleDocument&)>& keep = {}) {
  std::vector<Copy> copies;
  for (const SampleDocument& document : SampleDocuments()) {
    // An empty keep accepts every document. Filtering leaves the remaining ones in list order,
    // which the comparison with the reported copies relies on.
    if (!keep || keep(document)) copies.push_back({Path(document), newPath(document)});
  }
  return copies;
}

// The suffix goes between stem and extension: PUMP-1000.SLDASM becomes PUMP-1000_B.SLDASM in the
// same directory.
std::string Suffixed(const SampleDocument& d) { return d.directory + d.stem + "_B" + d.extension; }

// The report box's text as standard error shows it: each line ends with LF.
std::string ErrorText(std::string message) {
  // Erasing the CR moves the LF to the same position, so the search can go on from there: "a\r\nb"
  // becomes "a\nb". A CR without an LF after it stays.
  for (std::size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n", at))
    message.erase(at, 1);
  // The heading is compared letter for letter with the program's output, including the two blanks
  // before the colon. The line end that closes the whole message is not added here, so callers
  // append it.
  return "Duplcation error  :\n" + message;
}

// The name that the plan gives the base plate under the suffix _B. The --rename option takes the
// planned path on its left side and the wanted path on its right, so the cases that use this
// constant must also pass --suffix _B.
const std::string kBaseCopy = std::string(kPump) + "BASE-1300_B.SLDPRT";

// A path of 25 levels of 200 bytes each: every name can be made, the whole
// path cannot.
std::string LongPath() {
  // The sum is 2 bytes for the drive, 25 times 201 for the levels and 9 for the file name, 5036 in
  // all. That is beyond the 4096 bytes Linux allows for a path, while each name of 200 bytes stays
  // below the limit of 255 for a single name.
  std::string path = "C:";
  for (int level = 0; level < 25; ++level) path += "\\" + std::string(200, 'L');
  return path + "\\P.SLDPRT";
}

// Every case duplicates a fresh sample installation: each run changes it.
class DupwizDuplicate : public ::testing::Test {};

// Each case pairs options with the exact list of copies they must give. The same list is then used
// twice: against what the program reports, and against what is found on disk.
TEST_F(DupwizDuplicate, CopiesRenamedCopiesThatReferenceEachOther) {
  // The copies must stand in the order the program reports them. The last field is false for a
  // case that passes --no-open, where no document may be reported as opened.
  struct Case {
    const char* what;
    std::string selection;
    std::vector<std::string> args;
    std::vector<Copy> copies;
    bool opens = true;
  };
  // Both folder and name differ from what the suffix rule would give, so the case shows that a
  // renamed row may leave its source's folder.
  const std::string plate = std::string(kPump) + "Base plate\\PLATE-7.SLDPRT";
  const Case cases[] = {
      {"a suffix", "1000", {"--suffix", "_B"}, SampleCopies(Suffixed)},
      // The parents' rows name the top document 1000: they must find it.
      {"a selection written with a leading zero", "01000", {"--suffix", "_B"}, SampleCopies(Suffixed)},
      {"a selection written with a sign", "+1000", {"--suffix", "_B"}, SampleCopies(Suffixed)},
      {"a prefix, not opened",
       "1000",
       {"--prefix", "NEW-", "--no-open"},
       SampleCopies([](const SampleDocument& d) { return d.directory + "NEW-" + d.stem + d.extension; }),
       false},
      {"a replacement", "1000", {"--replace", "-1", "--with", "-9"}, SampleCopies([](const SampleDocument& d) {
         std::string stem = d.stem;
         // Only the first "-1" is replaced: BLADE-1110 becomes BLADE-9110 and BOLT-M8-1400 becomes
         // BOLT-M8-9400. Every stem of the sample holds "-1"; for one that did not, find would
         // give npos and replace would throw.
         stem.replace(stem.find("-1"), 2, "-9");
         return d.directory + stem + d.extension;
       })},
      {"a new root, flat",
       "1000",
       {"--suffix", "_B", "--new-dir", "C:\\NEW", "--no-keep-structure"},
       SampleCopies([](const SampleDocument& d) { return "C:\\NEW\\" + d.stem + "_B" + d.extension; })},
      {"a new root keeping the structure",
       "1000",
       {"--suffix", "_B", "--new-dir", "C:\\NEW", "--keep-structure"},
       SampleCopies(
           [](const SampleDocument& d) { return "C:\\NEW\\" + d.directory.substr(3) + d.stem + "_B" + d.extension; })},
      {"the selected components, the missing parent clicked in the tree",
       "1000,1210",
       {"--suffix", "_B", "--selected-only", "--click-node", "MOTOR-1200.SLDASM"},
       {{std::string(kPump) + "PUMP-1000.SLDASM", std::string(kPump) + "PUMP-1000_B.SLDASM"},
        {std::string(kMotor) + "SHAFT-1210.SLDPRT", std::string(kMotor) + "SHAFT-1210_B.SLDPRT"},
        {std::string(kMotor) + "MOTOR-1200.SLDASM", std::string(kMotor) + "MOTOR-1200_B.SLDASM"},
        {std::string(kDrawings) + "PUMP-1000.SLDDRW", std::string(kDrawings) + "PUMP-1000_B.SLDDRW"},
        {std::string(kMotor) + "SHAFT-1210.SLDDRW", std::string(kMotor) + "SHAFT-1210_B.SLDDRW"}}},
      {"the bolts filtered out, so their users keep the source",
       "1000",
       {"--suffix", "_B", "--remove-like", "^BOLT"},
       SampleCopies(Suffixed, [](const SampleDocument& d) { return d.stem != "BOLT-M8-1400"; })},
      {"a hub with the shaft it was made in the context of",
       "1120",
       {"--suffix", "_B", "--selected-only"},
       {{std::string(kImpeller) + "HUB-1120.SLDPRT", std::string(kImpeller) + "HUB-1120_B.SLDPRT"},
        {std::string(kMotor) + "SHAFT-1210.SLDPRT", std::string(kMotor) + "SHAFT-1210_B.SLDPRT"},
        {std::string(kMotor) + "SHAFT-1210.SLDDRW", std::string(kMotor) + "SHAFT-1210_B.SLDDRW"}}},
      {"a drawing as the top document",
       "2110",
       {"--suffix", "_B"},
       {{std::string(kImpeller) + "BLADE-1110.SLDDRW", std::string(kImpeller) + "BLADE-1110_B.SLDDRW"},
        {std::string(kImpeller) + "BLADE-1110.SLDPRT", std::string(kImpeller) + "BLADE-1110_B.SLDPRT"}}},
      {"a row renamed by the user",
       "1000",
       {"--suffix", "_B", "--rename", kBaseCopy + "=" + plate},
       SampleCopies([&](const SampleDocument& d) { return d.stem == "BASE-1300" ? plate : Suffixed(d); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuplicationInstallation installation(install::SampleManifest());
    // The tree and the row count must be taken before the run, since they are the only record of
    // the state it started from.
    const test::FileTree before = installation.Files();
    const std::size_t rows = installation.DocumentRowCount();

    const ProcessResult run = installation.Duplicate(c.selection, c.args);
    // A failed run ends the whole test here, because the checks below need the JSON of a finished
    // one.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json state = json::parse(run.out);
    // This compares the report, order included. The next call compares the disk, where order means
    // nothing, and also looks at payloads and references.
    EXPECT_EQ(test::ReportedCopies(state), c.copies);
    test::ExpectCopiesOnly(installation, before, c.copies);

    const json& duplication = state["duplication"];
    EXPECT_EQ(duplication["finished"], true);
    EXPECT_EQ(duplication["registered"], json::array()) << "registration is off";
    // None of these cases passes --register, so the files are copied while the document table
    // keeps its size.
    EXPECT_EQ(installation.DocumentRowCount(), rows);
    // The first copy is that of the top document. For the selection 2110 this is a drawing, so the
    // drawing is what must be open.
    const std::string opened = c.opens ? c.copies.front().copy : "";
    EXPECT_EQ(duplication["opened"], opened);
    EXPECT_EQ(duplication["open_documents"], c.opens ? json::array({opened}) : json::array());
  }
}

// A file name may hold ",", which the host also joins the in-context paths
// with: the hub's reference to A,B is one path, in the whole product and
// with the hub selected alone, and the hub's copy names A,B's copy.
TEST_F(DupwizDuplicate, AnInContextPathWithACommaIsOnePath) {
  // In the raw string "\\" is JSON's escape for one backslash, so the paths are the same as those
  // in the C++ literals below. The hub names two in-context documents, one with the comma and one
  // without, so a list that is joined and split again at commas would give three pieces instead of
  // two paths.
  const install::Manifest manifest = install::ParseManifest(R"({"documents": [
    {"uid": 100, "id": "TOP", "path": "C:\\P\\TOP.SLDASM",
     "components": ["C:\\P\\HUB.SLDPRT", "C:\\P\\A,B.SLDPRT"]},
    {"uid": 101, "id": "HUB", "path": "C:\\P\\HUB.SLDPRT",
     "in_context": ["C:\\P\\A,B.SLDPRT", "C:\\P\\TOP.SLDASM"]},
    {"uid": 102, "id": "A,B", "path": "C:\\P\\A,B.SLDPRT"}]})");
  struct Case {
    const char* what;
    std::string selection;
    std::vector<std::string> args;
    std::vector<Copy> copies;
  };
  // The suffix turns A,B.SLDPRT into A,B_B.SLDPRT. The hub alone brings in the documents of its
  // in_context list, in that list's order, while in the whole product A,B comes before HUB
  // although the components name HUB first.
  const Case cases[] = {
      {"the whole product",
       "100",
       {},
       {{"C:\\P\\TOP.SLDASM", "C:\\P\\TOP_B.SLDASM"},
        {"C:\\P\\A,B.SLDPRT", "C:\\P\\A,B_B.SLDPRT"},
        {"C:\\P\\HUB.SLDPRT", "C:\\P\\HUB_B.SLDPRT"}}},
      {"the hub alone",
       "101",
       {"--selected-only"},
       {{"C:\\P\\HUB.SLDPRT", "C:\\P\\HUB_B.SLDPRT"},
        {"C:\\P\\A,B.SLDPRT", "C:\\P\\A,B_B.SLDPRT"},
        {"C:\\P\\TOP.SLDASM", "C:\\P\\TOP_B.SLDASM"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuplicationInstallation installation(manifest);
    const test::FileTree before = installation.Files();
    std::vector<std::string> args{"--suffix", "_B", "--no-open"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult run = installation.Duplicate(c.selection, args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test::ReportedCopies(json::parse(run.out)), c.copies);
    // This is the check that looks inside the hub's copy: its reference must name A,B_B.SLDPRT. A
    // path cut at the comma would match no copied document.
    test::ExpectCopiesOnly(installation, before, c.copies);
  }
}

// A drawing named after its model follows the model's new name, in its row
// and so in its ID; one the user renamed too keeps the user's name.
TEST_F(DupwizDuplicate, ADrawingFollowsTheNewNameOfItsModel) {
  // The first and third names are the ones the suffix _X plans for the model and its drawing. The
  // second and fourth are those the user types instead.
  const std::string blade = std::string(kImpeller) + "BLADE-1110_X.SLDPRT";
  const std::string renamed = std::string(kImpeller) + "BLADE-9999.SLDPRT";
  const std::string drawing = std::string(kImpeller) + "BLADE-1110_X.SLDDRW";
  const std::string own = std::string(kImpeller) + "BLADE DRAWING.SLDDRW";
  struct Case {
    const char* what;
    std::vector<std::string> renames;
    std::string drawingCopy;
    std::string drawingId;
  };
  // Renames are applied in the order given, and each must address a row by the name it has at that
  // moment. In the last case the model's rename has already moved the drawing to
  // BLADE-9999.SLDDRW, so that is the name on the left of the second rename.
  const Case cases[] = {
      {"the model renamed", {blade + "=" + renamed}, std::string(kImpeller) + "BLADE-9999.SLDDRW", "BLADE-9999"},
      {"the drawing renamed first", {drawing + "=" + own, blade + "=" + renamed}, own, "BLADE DRAWING"},
      {"the drawing renamed after",
       {blade + "=" + renamed, std::string(kImpeller) + "BLADE-9999.SLDDRW=" + own},
       own,
       "BLADE DRAWING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuplicationInstallation installation(install::SampleManifest());
    const test::FileTree before = installation.Files();
    std::vector<std::string> args{"--suffix", "_X", "--register"};
    // Each rename gets an option of its own, in the order of the case, since that order is what
    // the cases differ in.
    for (const std::string& rename : c.renames) args.insert(args.end(), {"--rename", rename});
    const ProcessResult run = installation.Duplicate("1000", args);
    ASSERT_EQ(run.status, 0) << run.err;
    // The model and its drawing share the stem BLADE-1110, so the extension decides which of the
    // two new names applies. The other documents just take the suffix.
    const std::vector<Copy> copies = SampleCopies([&](const SampleDocument& d) {
      if (d.stem != "BLADE-1110") return d.directory + d.stem + "_X" + d.extension;
      return d.extension == ".SLDPRT" ? renamed : c.drawingCopy;
    });
    test::ExpectCopiesOnly(installation, before, copies);
    // The row is looked up by the part after the last backslash. Its ID must be the file name
    // without extension, so it shows whether the new name reached the registration and not just
    // the file.
    EXPECT_EQ(installation.Rows("SELECT ID FROM DOCUMENTS WHERE FILE_NAME = ?",
                                {c.drawingCopy.substr(c.drawingCopy.rfind('\\') + 1)}),
              (std::vector<std::vector<std::string>>{{c.drawingId}}));
    // The name the suffix alone would have given must not be registered, which would show a row
    // made from the plan before the renames.
    EXPECT_EQ(installation.Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE FILE_NAME = 'BLADE-1110_X.SLDDRW'"),
              (std::vector<std::vector<std::string>>{{"0"}}));
  }
}

// The source's row and the columns a copy's row is compared on.
constexpr const char* kRowColumns =
    "SELECT ID, T, FILE_NAME, FILE_DIRECTORY, PROJECT, CONFIGURATION, DESCRIPTION, MATERIAL, WEIGHT, STATE, "
    "CREATED_BY FROM DOCUMENTS ";

// Checks each new row against the row of its source, then the structure between the new rows. The
// project is set by an option, two fields are carried over, and the remaining compared values are
// fixed or come from the new path.
TEST_F(DupwizDuplicate, RegistersTheCopiesWithTheirProjectAndCarriedFields) {
  DuplicationInstallation installation(install::SampleManifest());
  const test::FileTree before = installation.Files();
  const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B", "--register", "--project", "TEST RIG",
                                                            "--carry", "MATERIAL", "--carry", "DESCRIPTION"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const json state = json::parse(run.out);
  const std::vector<Copy> copies = SampleCopies(Suffixed);
  test::ExpectCopiesOnly(installation, before, copies);

  const json& duplication = state["duplication"];
  EXPECT_EQ(duplication["not_registered"], json::array());
  ASSERT_EQ(duplication["registered"].size(), copies.size());
  for (const json& registered : duplication["registered"]) {
    const std::string path = registered["path"];
    SCOPED_TRACE(path);
    const std::string directory = path.substr(0, path.rfind('\\') + 1);
    const std::string name = path.substr(path.rfind('\\') + 1);
    // The copy is found by its path because the order of registration need not be the order of
    // copying. The assertion after it guards the use of the iterator below.
    const auto copy = std::find_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.copy == path; });
    ASSERT_NE(copy, copies.end());
    const std::string sourceName = copy->source.substr(copy->source.rfind('\\') + 1);
    // The source is found by name and directory together, and must be exactly one row. The
    // directory is the path less the length of the name, so it ends in a backslash like the stored
    // one.
    const auto source =
        installation.Rows(std::string(kRowColumns) + "WHERE FILE_NAME = ? AND FILE_DIRECTORY = ?",
                          {sourceName, copy->source.substr(0, copy->source.size() - sourceName.size())});
    ASSERT_EQ(source.size(), 1u);
    // Looking the new row up by the reported unique ID also proves that the report names the right
    // row. The JSON holds the ID as text, so it is turned into a number before it is bound.
    const auto made = installation.Rows(std::string(kRowColumns) + "WHERE UNIQUE_ID = ?",
                                        {std::int64_t{std::stoll(registered["unique_id"].get<std::string>())}});
    ASSERT_EQ(made.size(), 1u);
    // The ID is the file name up to its last dot, so PUMP-1000_B.SLDASM and PUMP-1000_B.SLDDRW
    // both get the ID PUMP-1000_B.
    const std::string id = name.substr(0, name.rfind('.'));
    EXPECT_EQ(registered["id"], id);
    // The values stand in the order of kRowColumns. Index 1 of the source is T, 5 is the
    // configuration, and 6 and 7 are the carried description and material. A column added to the
    // query must be added here at the same place. The weight is not carried, so it is expected to
    // be empty.
    const std::vector<std::string> expected{id,           source[0][1], name, directory,    "TEST RIG", source[0][5],
                                            source[0][6], source[0][7], "",   "Checked in", "designer"};
    EXPECT_EQ(made[0], expected) << "ID, kind, file, project, configuration, the two carried fields, no weight";
  }
  // The drawings and the assemblies have no material: their copies carry NULL, not the empty text, as
  // the drawings carry their NULL configuration.
  EXPECT_EQ(installation.Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE FILE_NAME LIKE '%\\_B.%' ESCAPE '\\' "
                              "AND (MATERIAL = '' OR CONFIGURATION = '')"),
            (std::vector<std::vector<std::string>>{{"0"}}));
  // In LIKE a bare underscore matches any character, so it is escaped to mean the underscore of
  // _B. The three rows are the copies of the sample's three drawings, and a copy that held empty
  // text instead of NULL would lower the count.
  EXPECT_EQ(installation.Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE FILE_NAME LIKE '%\\_B.SLDDRW' ESCAPE '\\' "
                              "AND CONFIGURATION IS NULL AND MATERIAL IS NULL"),
            (std::vector<std::vector<std::string>>{{"3"}}));

  const std::string top = duplication["top_document"]["unique_id"];
  EXPECT_EQ(duplication["top_document"]["id"], "PUMP-1000_B");
  // The tree is asked for by the unique ID of the new top document, so it is read from the new
  // rows and not from those of the source.
  const ProcessResult tree = installation.Vault("tree", {top});
  ASSERT_EQ(tree.status, 0) << tree.err;
  // Each use of a component is a line of its own: the bolt stands twice under the pump and the
  // impeller is repeated with all its parts. Every name ends in _B, so a link from a copy back to
  // a source document would show here at once.
  EXPECT_EQ(tree.out, R"(PUMP-1000_B  PUMP-1000_B.SLDASM
  BASE-1300_B  BASE-1300_B.SLDPRT
  BOLT-M8-1400_B  BOLT-M8-1400_B.SLDPRT
  BOLT-M8-1400_B  BOLT-M8-1400_B.SLDPRT
  MOTOR-1200_B  MOTOR-1200_B.SLDASM
    BOLT-M8-1400_B  BOLT-M8-1400_B.SLDPRT
    HOUSING-1220_B  HOUSING-1220_B.SLDPRT
    SHAFT-1210_B  SHAFT-1210_B.SLDPRT
  IMPELLER-1100_B  IMPELLER-1100_B.SLDASM
    BLADE-1110_B  BLADE-1110_B.SLDPRT
    BLADE-1110_B  BLADE-1110_B.SLDPRT
    BLADE-1110_B  BLADE-1110_B.SLDPRT
    HUB-1120_B  HUB-1120_B.SLDPRT
  IMPELLER-1100_B  IMPELLER-1100_B.SLDASM
    BLADE-1110_B  BLADE-1110_B.SLDPRT
    BLADE-1110_B  BLADE-1110_B.SLDPRT
    BLADE-1110_B  BLADE-1110_B.SLDPRT
    HUB-1120_B  HUB-1120_B.SLDPRT
)");
  const ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

// A failed run leaves the installation's files and rows as they were and
// tells why exactly as the report box does.
TEST_F(DupwizDuplicate, AFailedRunLeavesNothingBehind) {
  // The arguments are added to a suffix and --register. The message is the full text without the
  // heading, and its trailing blanks are part of the comparison.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string message;
    // Runs on the installation folder before the run.
    std::function<void(const std::filesystem::path&)> prepare = {};
  };
  // A document of the sample, so the first case renames a row to a file that is on disk before the
  // run.
  const std::string hub = std::string(kImpeller) + "HUB-1120.SLDPRT";
  // Each rename case changes the base plate's row only, so the message must point at that row or
  // at the one it collides with. "x/../HUB-1120_B.SLDPRT" comes down to the hub's planned path,
  // hence two documents with one target. The long name is 293 letters plus the 7 characters of
  // ".SLDPRT", 300 bytes against a limit of 255. The last three cases leave the names alone and
  // alter the installation instead.
  const Case cases[] = {
      {"a row renamed to a file that exists", {"--rename", kBaseCopy + "=" + hub}, hub + " already exists "},
      {"a row renamed to an ID that is registered",
       {"--rename", kBaseCopy + "=C:\\VAULT\\NEW\\HUB-1120.SLDPRT"},
       "The ID  HUB-1120  already exists in the database "},
      // Rows edited after the simulation get its checks again.
      {"a row renamed to the ID another row of its kind carries",
       {"--rename", kBaseCopy + "=C:\\VAULT\\NEW\\HUB-1120_B.SLDPRT"},
       "The ID  HUB-1120_B  is planned for two documents: C:\\VAULT\\NEW\\HUB-1120_B.SLDPRT (unique ID 1300) and " +
           std::string(kImpeller) + "HUB-1120_B.SLDPRT (unique ID 1120) "},
      {"a row renamed onto another row's target through \"..\" and \"/\"",
       {"--rename", kBaseCopy + "=" + kImpeller + "x/../HUB-1120_B.SLDPRT"},
       "The new path  " + std::string(kImpeller) + "HUB-1120_B.SLDPRT  is planned for two documents (unique IDs " +
           "1300 and 1120) "},
      {"a row renamed to a name without an ID",
       {"--rename", kBaseCopy + "=C:\\X\\.SLDPRT"},
       "The new path  C:\\X\\.SLDPRT  leaves the ID of its copy empty "},
      {"a row renamed to a directory",
       {"--rename", kBaseCopy + "=C:\\Y\\"},
       "The new path  C:\\Y\\  has no file name "},
      {"a row renamed to a device's name",
       {"--rename", kBaseCopy + "=C:\\X\\NUL.SLDPRT"},
       "The new path  C:\\X\\NUL.SLDPRT  holds the name  NUL.SLDPRT , which Windows keeps for a device "},
      {"a row renamed into a device's name",
       {"--rename", kBaseCopy + "=C:\\com1\\BASE.SLDPRT"},
       "The new path  C:\\com1\\BASE.SLDPRT  holds the name  com1 , which Windows keeps for a device "},
      {"a row renamed to a name ending in a dot",
       {"--rename", kBaseCopy + "=C:\\X\\BASE.SLDPRT."},
       "The new path  C:\\X\\BASE.SLDPRT.  holds the name  BASE.SLDPRT. , which ends in \".\", as no Windows name "
       "may "},
      {"a row renamed into a folder ending in a blank",
       {"--rename", kBaseCopy + "=C:\\X \\BASE.SLDPRT"},
       "The new path  C:\\X \\BASE.SLDPRT  holds the name  X  , which ends in a blank, as no Windows name may "},
      {"a row renamed to a name of 300 bytes",
       {"--rename", kBaseCopy + "=C:\\X\\" + std::string(293, 'A') + ".SLDPRT"},
       "The new path  C:\\X\\" + std::string(293, 'A') + ".SLDPRT  holds the name  " + std::string(293, 'A') +
           ".SLDPRT , which is 300 bytes long, longer than the 255 a file name may have "},
      {"a row renamed to a path longer than the host can name",
       {"--rename", kBaseCopy + "=" + LongPath()},
       "The new path  " + LongPath() + "  is longer than the host can name "},
      {"a row renamed to a file of another kind",
       {"--rename", kBaseCopy + "=C:\\X\\x.txt"},
       "The copy  C:\\X\\x.txt  of the part  " + std::string(kPump) +
           "BASE-1300.SLDPRT  would be a document of another kind: a copy keeps the kind of its source "},
      {"a carried field of an old parameter file that the document table lacks",
       {},
       "The field  OLD_FIELD  that the copies take from their sources is not a field of the document table  "
       "DOCUMENTS , so no copy could be registered ",
       [](const std::filesystem::path& folder) {
         // An output stream does not create folders, so the folder is made first. The stream is a
         // temporary that closes at the end of its statement, so the file is complete before the
         // run reads it. The case passes no --carry: the field comes from this file alone.
         std::filesystem::create_directories(folder / "users/designer");
         std::ofstream(folder / "users/designer/AsmWizard.par", std::ios::binary) << "FIELDTOREAD=OLD_FIELD\r\n";
       }},
      {"the checked-out file to copy is missing",
       {"--use-checked-out"},
       "The file :  C:\\VAULT\\LOCAL\\designer\\SHAFT-1210.SLDPRT  does not exist ",
       [](const std::filesystem::path& folder) {
         // Removes the user's local file only. The shared file of the same name stays, and the
         // message must name the local path that --use-checked-out asks for.
         std::filesystem::remove(folder / "vault/C/VAULT/LOCAL/designer/SHAFT-1210.SLDPRT");
       }},
      {"a file where a target folder must be made",
       {"--new-dir", "C:\\NEW", "--keep-structure"},
       "Cannot create the directory C:\\NEW\\VAULT\\: File exists",
       [](const std::filesystem::path& folder) {
         // With the structure kept, the run needs a folder C:\NEW\VAULT\, and a plain file of that
         // name stands in its place. C:\NEW itself exists already, so the failure comes one level
         // down.
         std::filesystem::create_directories(folder / "vault/C/NEW");
         std::ofstream(folder / "vault/C/NEW/VAULT") << "in the way";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // prepare runs inside the constructor, so its changes are already part of the tree taken on
    // the next line and do not count as traces of the run.
    DuplicationInstallation installation(install::SampleManifest(), c.prepare);
    const test::FileTree before = installation.Files();
    const std::size_t rows = installation.DocumentRowCount();
    // Registration is switched on for every case, because several of the messages concern IDs and
    // fields of the database.
    std::vector<std::string> args{"--suffix", "_B", "--register"};
    args.insert(args.end(), c.args.begin(), c.args.end());

    const ProcessResult run = installation.Duplicate("1000", args);
    EXPECT_EQ(run.status, 1) << run.err;
    // Standard error carries the heading, the message and a closing line end, while the JSON below
    // holds the bare message.
    EXPECT_EQ(run.err, ErrorText(c.message) + "\n");
    const json state = json::parse(run.out);
    EXPECT_EQ(state["run_message"], c.message);
    // The JSON also gives the state of the form's controls. After a failure the error text is red
    // (255, 0, 0) and DupAssembly is disabled, while testcopy keeps a green background (0, 255,
    // 0).
    EXPECT_EQ(state["controls"]["ErrorBox"]["fore_color"], json::array({255, 0, 0}));
    EXPECT_EQ(state["controls"]["DupAssembly"]["enabled"], false);
    EXPECT_EQ(state["controls"]["testcopy"]["back_color"], json::array({0, 255, 0}));
    EXPECT_EQ(state["controls"]["MultiPage2"]["value"], 1);
    EXPECT_EQ(state["duplication"]["finished"], false);
    EXPECT_EQ(state["duplication"]["copies"], json::array());
    // Compares whole trees, folders included, so a target folder the run created and did not
    // remove would fail the case even when it is empty.
    EXPECT_EQ(installation.Files(), before) << "no file or folder of the run is left, no source changed";
    EXPECT_EQ(installation.DocumentRowCount(), rows);
  }
}

// A carried value over two lines cannot go into the script file, whose
// lines would cut it (and the second might read as a field of its own): the
// run stops before the first copy, naming the field and the document.
TEST_F(DupwizDuplicate, ACarriedValueWithALineBreakStopsTheRunBeforeTheFirstCopy) {
  install::Manifest manifest = install::SampleManifest();
  for (install::ManifestDocument& document : manifest.documents) {
    // Set in the manifest before the installation is made, so the value is in the database when
    // the run reads it. HUB-1120 is the ID of another sample document, so a second line taken as a
    // field would give the copy an ID already in use.
    if (document.id == "BASE-1300") document.fields["DESCRIPTION"] = "line1\r\nID=HUB-1120";
  }
  DuplicationInstallation installation(manifest);
  const test::FileTree before = installation.Files();
  const std::size_t rows = installation.DocumentRowCount();
  // The field matters only because --carry names it. The sample's other descriptions raise no
  // complaint, so the message must name BASE-1300.
  const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B", "--register", "--carry", "DESCRIPTION"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, ErrorText("The field  DESCRIPTION  of  " + std::string(kPump) +
                               "BASE-1300.SLDPRT  holds a line break, which its copy's registration cannot carry ") +
                         "\n");
  EXPECT_EQ(installation.Files(), before);
  EXPECT_EQ(installation.DocumentRowCount(), rows);
}

// With "keep the directory levels", a document on a share keeps the server
// and the share as levels under the new root, one "\\" between each.
TEST_F(DupwizDuplicate, ADocumentOnAShareKeepsItsLevelsUnderTheNewRoot) {
  // The drives entry maps the share \\srv\lib to a folder of the installation, without which the
  // path of the bolt could not be turned into a host file. In the JSON text each backslash is
  // doubled, so four at the start stand for two.
  DuplicationInstallation installation(install::ParseManifest(R"({
    "drives": {"\\\\srv\\lib": "share"},
    "documents": [
      {"uid": 100, "id": "TOP", "path": "C:\\P\\TOP.SLDASM", "components": ["\\\\srv\\lib\\Std\\BOLT.SLDPRT"]},
      {"uid": 101, "id": "BOLT", "path": "\\\\srv\\lib\\Std\\BOLT.SLDPRT"}]})"));
  const test::FileTree before = installation.Files();
  const ProcessResult run =
      installation.Duplicate("100", {"--suffix", "_B", "--new-dir", "C:\\NEW", "--keep-structure", "--register"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Copy> copies{{"C:\\P\\TOP.SLDASM", "C:\\NEW\\P\\TOP_B.SLDASM"},
                                 {"\\\\srv\\lib\\Std\\BOLT.SLDPRT", "C:\\NEW\\srv\\lib\\Std\\BOLT_B.SLDPRT"}};
  EXPECT_EQ(test::ReportedCopies(json::parse(run.out)), copies);
  test::ExpectCopiesOnly(installation, before, copies);
  // The stored directory is checked apart from the file, since a doubled backslash in it would
  // still lead to the same file on disk.
  EXPECT_EQ(installation.Rows("SELECT FILE_DIRECTORY FROM DOCUMENTS WHERE FILE_NAME = 'BOLT_B.SLDPRT'"),
            (std::vector<std::vector<std::string>>{{"C:\\NEW\\srv\\lib\\Std\\"}}));
  const ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

// A source that is there but is no document stops the simulation, naming
// it, before anything is copied.
TEST_F(DupwizDuplicate, ADamagedSourceFailsTheSimulationAndNothingIsWritten) {
  DuplicationInstallation installation(install::SampleManifest(), [](const std::filesystem::path& folder) {
    // Opening the stream cuts the existing file to nothing, so its whole content becomes the seven
    // bytes of "garbage". The file keeps its place and name, which sets this apart from a missing
    // source.
    std::ofstream(folder / "vault/C/VAULT/SHARED/Pump Station/Motor Unit/MOTOR-1200.SLDASM") << "garbage";
  });
  const test::FileTree before = installation.Files();
  const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B", "--register"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, ErrorText("The file :  " + std::string(kMotor) +
                               "MOTOR-1200.SLDASM  is not a document of the CAD application ") +
                         "\n");
  // The tree was taken after the file was damaged, so the damaged assembly itself must also be
  // unchanged.
  EXPECT_EQ(installation.Files(), before);
}

// A source that is there but cannot be read is told by the system's reason,
// not as missing or as no document. As root every file is readable: the
// case needs an ordinary user.
TEST_F(DupwizDuplicate, AnUnreadableSourceSaysPermissionDenied) {
  // An ordinary user passes the first test and goes straight on. For root the second call has to
  // succeed, or the locked file would be readable and the case would prove nothing.
  if (::geteuid() == 0 && !WithoutFileOverrideForChildren())
    GTEST_SKIP() << "root cannot give up its file-permission override here";
  const std::string motor = "vault/C/VAULT/SHARED/Pump Station/Motor Unit";
  // Once the file itself is locked and once its folder, where the file cannot even be looked up.
  // Both must give the same message with the file's path, not one that calls the file missing.
  for (const std::string& locked : {motor + "/MOTOR-1200.SLDASM", motor}) {
    SCOPED_TRACE(locked);
    DuplicationInstallation installation(install::SampleManifest(), [&](const std::filesystem::path& folder) {
      std::filesystem::permissions(folder / locked, std::filesystem::perms::none);
    });
    const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B"});
    // The permissions are given back straight after the run, before the checks, so that the
    // temporary folder can be removed. No file tree is compared in this test, because reading the
    // locked path would be refused to the test as well.
    std::filesystem::permissions(installation.Folder() / locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, ErrorText("The file :  " + std::string(kMotor) +
                                 "MOTOR-1200.SLDASM  cannot be read: Permission denied ") +
                           "\n");
  }
}

// Failures that only the copy or the reference change meets: each run is
// undone, the sources stay as they were, the message names what failed.
TEST_F(DupwizDuplicate, AFailureAfterTheChecksUndoesTheRun) {
  // The bolt is used by the motor, and its reference is the one the message names when the motor's
  // copy cannot be changed.
  const std::string motor = std::string(kMotor) + "MOTOR-1200.SLDASM";
  const std::string motorCopy = std::string(kMotor) + "MOTOR-1200_B.SLDASM";
  const std::string bolt = std::string(kStandard) + "BOLT-M8-1400.SLDPRT";
  {
    // A whole document whose reference table has been replaced as often as
    // its format can count: it copies, but its copy's table cannot be
    // replaced once more.
    SCOPED_TRACE("an assembly whose copy's references cannot be changed");
    DuplicationInstallation installation(install::SampleManifest(), [&](const std::filesystem::path& folder) {
      const std::filesystem::path file = folder / "vault/C/VAULT/SHARED/Pump Station/Motor Unit/MOTOR-1200.SLDASM";
      // Opened for reading and writing, so the document keeps its content and one slot is changed
      // in place. The stream closes when the function ends, before the program is started.
      std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
      std::string header(cad::layout::HeaderSize, '\0');
      io.read(header.data(), static_cast<std::streamsize>(header.size()));
      // The file size is passed along with the header because both the decoding and the choice of
      // the active slot depend on it.
      const cad::layout::Header decoded = cad::layout::DecodeHeader(header, std::filesystem::file_size(file));
      const int slot = cad::layout::ActiveSlot(decoded, std::filesystem::file_size(file));
      cad::layout::TableSlot last = decoded.slots[static_cast<std::size_t>(slot)];
      // The sequence number is 64 bits wide without a sign. At its largest value no higher one
      // exists for the next table, so the replacement must be refused while the document can still
      // be read and copied.
      last.sequence = std::numeric_limits<std::uint64_t>::max();
      // The slot goes back to the offset it came from. The rest of the header, the tables and the
      // payload keep their bytes.
      io.seekp(static_cast<std::streamoff>(cad::layout::SlotOffsets[static_cast<std::size_t>(slot)]));
      io << cad::layout::EncodeSlot(last);
    });
    const test::FileTree before = installation.Files();
    const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B", "--register"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The file is named by its Windows path, as the user knows it.
    const std::string reason = "Cannot replace the references in " + motorCopy + ": Cannot write " + motorCopy +
                               ": its reference table has been replaced too often";
    // The reason is expected twice: once on a line of its own, then again at the end of the
    // message under the heading.
    EXPECT_EQ(run.err, reason + "\n" +
                           ErrorText("The reference to " + bolt + " in " + motorCopy + " could not be changed to " +
                                     std::string(kStandard) + "BOLT-M8-1400_B.SLDPRT : " + reason) +
                           "\n");
    // The copies had been written by the time the reference change failed, so equal trees show
    // that they were removed again.
    EXPECT_EQ(installation.Files(), before);
  }
  {
    SCOPED_TRACE("a disk that is full when the large base plate is copied");
    install::Manifest manifest = install::SampleManifest();
    for (install::ManifestDocument& document : manifest.documents) {
      // 4 << 20 is 4194304 bytes, four times the limit of 1 << 20 set below. The expected message
      // names this document, so those copied before it must fit under the limit.
      if (document.path.find("BASE-1300.SLDPRT") != std::string::npos) document.payloadSize = 4 << 20;
    }
    // The installation is made before the limit is set, because this process writes the large
    // source file itself.
    DuplicationInstallation installation(manifest);
    const test::FileTree before = installation.Files();
    // The limit binds the programs this test starts; past it a write fails
    // with EFBIG instead of a signal.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // An ignored signal stays ignored in a program started from here. Without this the write past
    // the limit would end the program by SIGXFSZ, and there would be no message to compare.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit keeps its value, so an ordinary user may
    // raise the soft one again after the run.
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B"});
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal are both restored before the checks, so neither affects what the test
    // writes from here on.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err,
              ErrorText("Cannot copy " + std::string(kPump) + "BASE-1300.SLDPRT to " + kBaseCopy + ": File too large") +
                  "\n");
    // Equal trees mean that neither the copies finished before the base plate nor a partly written
    // base plate remains.
    EXPECT_EQ(installation.Files(), before);
  }
}

// As root every folder is writable: the case needs an ordinary user.
TEST_F(DupwizDuplicate, AReadOnlyTargetFolderFailsTheRunAndLeavesNothing) {
  // Root writes into read-only folders: the programs this test starts run
  // without the privileges that override file permissions.
  if (::geteuid() == 0 && !WithoutFileOverrideForChildren())
    GTEST_SKIP() << "root cannot give up its file-permission override here";
  DuplicationInstallation installation(install::SampleManifest(), [](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "vault/C/READ ONLY");
    // Reading and entering stay allowed, so Files() can still walk the folder, but without the
    // write permission no file can be created in it.
    std::filesystem::permissions(folder / "vault/C/READ ONLY",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  });
  const test::FileTree before = installation.Files();
  const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B", "--new-dir", "C:\\READ ONLY"});
  EXPECT_EQ(run.status, 1) << run.err;
  // The folder exists already, so the run gets as far as its first copy, the top document, and the
  // message names both of that copy's paths.
  EXPECT_EQ(run.err, ErrorText(std::string("Cannot copy ") + kPump +
                               "PUMP-1000.SLDASM to C:\\READ ONLY\\PUMP-1000_B.SLDASM: Permission denied") +
                         "\n");
  EXPECT_EQ(installation.Files(), before);
}

// A copy the PDM refuses at its save (a carried value its script file's
// code page cannot hold): the copies stay, as correct files; the run says
// which copy is not registered and why, and which registered copies lack
// their row to it (the motor's component, the shaft drawing's view).
TEST_F(DupwizDuplicate, ACopyThePdmRefusesIsReportedWithTheLinksToItAndTheOthersAreRegistered) {
  install::Manifest manifest = install::SampleManifest();
  for (install::ManifestDocument& document : manifest.documents) {
    // The escape is the Greek capital omega. The value reaches the copy's registration only
    // because the run carries DESCRIPTION.
    if (document.id == "SHAFT-1210") document.fields["DESCRIPTION"] = "Shaft 20 \u03a9";
  }
  DuplicationInstallation installation(manifest);
  const test::FileTree before = installation.Files();
  const std::string shaft = std::string(kMotor) + "SHAFT-1210_B.SLDPRT";
  const std::string motor = std::string(kMotor) + "MOTOR-1200_B.SLDASM";
  const std::string shaftDrawing = std::string(kMotor) + "SHAFT-1210_B.SLDDRW";
  const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B", "--register", "--carry", "DESCRIPTION"});
  // The status is 1 although the duplication finishes: a copy left unregistered counts as an
  // error, but it does not undo the others.
  EXPECT_EQ(run.status, 1) << run.err;
  // Only the start of the message is compared, up to the path of the refused copy. The reason that
  // follows it is left open.
  EXPECT_NE(run.err.find("These copies were made but not registered in Velmora:\n" + shaft + " : "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("These copies were registered without the parent-child row to a copy that is not "
                         "registered:\n" +
                         motor + " -> " + shaft + "\n" + shaftDrawing + " -> " + shaft),
            std::string::npos)
      << run.err;
  const json state = json::parse(run.out);
  const json& duplication = state["duplication"];
  EXPECT_EQ(duplication["finished"], true);
  // The size is asserted first because the next line takes the first element.
  ASSERT_EQ(duplication["not_registered"].size(), 1u);
  EXPECT_EQ(duplication["not_registered"][0]["path"], shaft);
  // One entry for each parent that uses the shaft, in the same order as on standard error. Both
  // parents are registered; just their rows to the shaft are absent.
  EXPECT_EQ(duplication["links_not_written"],
            json::array({{{"parent", motor}, {"child", shaft}}, {{"parent", shaftDrawing}, {"child", shaft}}}));
  // Twelve documents less the refused shaft leave eleven registered copies.
  EXPECT_EQ(duplication["registered"].size(), SampleDocuments().size() - 1);
  // On disk all twelve copies must be complete, and references to the shaft must name its copy
  // even though that copy has no row.
  test::ExpectCopiesOnly(installation, before, SampleCopies(Suffixed));
  EXPECT_EQ(duplication["opened"], std::string(kPump) + "PUMP-1000_B.SLDASM") << "the duplication still ends";
}

// A path typed with "/" or "..", in a row or as the new root, is the path
// Windows makes of it: the copy is made and registered there, and the
// installation's files and rows agree.
TEST_F(DupwizDuplicate, APathTypedWithSlashesOrDotsIsRegisteredAsWindowsMakesIt) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string file;       // the copy of BASE-1300.SLDPRT
    std::string directory;  // its FILE_DIRECTORY
  };
  // Each ".." takes away the level before it: C:/VAULT/X/../../NEW/BASE-9.SLDPRT loses X, then
  // VAULT, and becomes C:\NEW\BASE-9.SLDPRT. The left side of the rename is still the planned path
  // with backslashes. In the second case the new root itself is typed with a slash, and the file
  // keeps its suffixed name.
  const Case cases[] = {
      {"a row renamed", {"--rename", kBaseCopy + "=C:/VAULT/X/../../NEW/BASE-9.SLDPRT"}, "BASE-9.SLDPRT", "C:\\NEW\\"},
      {"a new root", {"--new-dir", "C:/NEW", "--no-keep-structure"}, "BASE-1300_B.SLDPRT", "C:\\NEW\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuplicationInstallation installation(install::SampleManifest());
    std::vector<std::string> args{"--suffix", "_B", "--register"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult run = installation.Duplicate("1000", args);
    ASSERT_EQ(run.status, 0) << run.err;
    // The stored directory must have backslashes, no ".." and a closing backslash, whatever was
    // typed.
    EXPECT_EQ(installation.Rows("SELECT FILE_DIRECTORY FROM DOCUMENTS WHERE FILE_NAME = ?", {SqlValue(c.file)}),
              (std::vector<std::vector<std::string>>{{c.directory}}));
    // Shows that the cleaned path in the row and the place where the file was written are the
    // same.
    const ProcessResult verify = installation.Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  }
}

// Sub-assemblies used under two parents: the assemblies are registered in
// reverse list order, so the second parent is saved before the sub-assemblies
// it shares with the first; every copy is registered all the same and the
// installation's files and rows agree.
TEST_F(DupwizDuplicate, AProductWithReusedSubAssembliesIsRegisteredWhole) {
  // A generated product is used because the reuse of sub-assemblies under two parents is what this
  // case is about.
  install::GeneratorOptions options;
  options.levels = {2, 3, 2};
  options.reuse = 2;
  DuplicationInstallation installation(install::GenerateManifest(options));
  const ProcessResult run = installation.Duplicate("1000", {"--suffix", "_B", "--register"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json state = json::parse(run.out);
  EXPECT_EQ(state["duplication"]["not_registered"], json::array());
  // The two sizes are compared with each other and not with a fixed number, so the generator's
  // options can change without touching this check.
  EXPECT_EQ(state["duplication"]["registered"].size(), state["duplication"]["copies"].size());
  const ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

TEST_F(DupwizDuplicate, PrintsWhatWasCopiedRegisteredAndOpened) {
  DuplicationInstallation installation(install::SampleManifest());
  // Goes through Run and not Duplicate, which would add --json: this test is about the text a user
  // reads.
  const ProcessResult run = installation.Run({"--select", "2110", "duplicate", "--suffix", "_B", "--register"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The unique IDs are given out during the run, so they are read from the database afterwards.
  // at() throws if the copy has no row, which fails the test with no text compared.
  const auto uidOf = [&](const std::string& name) {
    return installation.Rows("SELECT UNIQUE_ID FROM DOCUMENTS WHERE FILE_NAME = ?", {name}).at(0).at(0);
  };
  const std::string part = uidOf("BLADE-1110_B.SLDPRT");
  const std::string drawing = uidOf("BLADE-1110_B.SLDDRW");
  // The path without its extension, shared by the part, the drawing and, with _B added, their
  // copies.
  const std::string blade = std::string(kImpeller) + "BLADE-1110";
  // The copies are listed with the selected drawing first, the registrations with the part first.
  // The columns fit IDs of four digits: 4 characters and 7 blanks fill the 11 that "UNIQUE_ID" and
  // its two blanks take. An ID of another length would need different padding here.
  EXPECT_EQ(run.out,
            "Copied (2)\n"
            "  " +
                blade + ".SLDDRW  ->  " + blade +
                "_B.SLDDRW\n"
                "  " +
                blade + ".SLDPRT  ->  " + blade +
                "_B.SLDPRT\n"
                "\n"
                "Registered (2)\n"
                "  UNIQUE_ID  ID            FILE\n"
                "  " +
                part + "       BLADE-1110_B  " + blade +
                "_B.SLDPRT\n"
                "  " +
                drawing + "       BLADE-1110_B  " + blade +
                "_B.SLDDRW\n"
                "\n"
                "Opened: " +
                blade +
                "_B.SLDDRW\n"
                "New top document: " +
                blade + "_B.SLDDRW (UNIQUE_ID " + drawing + ", ID BLADE-1110_B)\n");
}

}  // namespace
}  // namespace velmora
