#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DuplicationInstallation.h"
#include "TempDir.h"
#include "install/Manifest.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::Copy;
using test::DuplicationInstallation;
using test::ProcessResult;

// A product on drive C: and on a mapped share, in folders with blanks, with a
// drawing named like its model; and an assembly of two parts of one name in
// two folders.
constexpr const char* kManifest = R"json({
  "drives": {"\\\\srv\\share": "vault/share"},
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\VAULT\\SHARED\\Pump Parts\\TOP.SLDASM",
     "components": ["C:\\VAULT\\SHARED\\Pump Parts\\BASE.SLDPRT", "\\\\srv\\share\\Std Parts\\NUT.SLDPRT"]},
    {"uid": 1001, "id": "BASE", "path": "C:\\VAULT\\SHARED\\Pump Parts\\BASE.SLDPRT"},
    {"uid": 1002, "id": "BASE-D", "path": "C:\\VAULT\\SHARED\\Pump Parts\\BASE.SLDDRW",
     "views": ["C:\\VAULT\\SHARED\\Pump Parts\\BASE.SLDPRT"]},
    {"uid": 1003, "id": "NUT", "path": "\\\\srv\\share\\Std Parts\\NUT.SLDPRT"},
    {"uid": 2000, "id": "TWINS", "path": "C:\\T\\TWINS.SLDASM", "components": ["C:\\T\\D1\\W.SLDPRT", "C:\\T\\D2\\W.SLDPRT"]},
    {"uid": 2001, "id": "W-1", "path": "C:\\T\\D1\\W.SLDPRT"},
    {"uid": 2002, "id": "W-2", "path": "C:\\T\\D2\\W.SLDPRT"}
  ]
})json";

constexpr const char* kParts = "C:\\VAULT\\SHARED\\Pump Parts\\";

class PathConfinement : public ::testing::Test {
 protected:
  // simulate --json on the selection with the options given.
  ProcessResult Simulate(const std::string& selection, const std::vector<std::string>& options) const {
    std::vector<std::string> args{"--select", selection, "simulate", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    return installation_.Run(args);
  }

  std::filesystem::path ParameterFile() const {
    return installation_.Folder() / "users" / "designer" / "AsmWizard.par";
  }

  DuplicationInstallation installation_{install::ParseManifest(kManifest)};
  test::TempDir outside_;  // a host folder outside every drive
};

TEST_F(PathConfinement, AProductOnADriveAndAMappedShareDuplicatesUnderANewRootOnTheShare) {
  const test::FileTree before = installation_.Files();
  // No "\" after the root: the wizard puts one there.
  const ProcessResult run = installation_.Duplicate("1000", {"--new-dir", "\\\\srv\\share\\New Copies", "--register"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::string root = "\\\\srv\\share\\New Copies\\";
  const std::vector<Copy> copies = {
      {std::string(kParts) + "TOP.SLDASM", root + "TOP_Rev1.SLDASM"},
      {std::string(kParts) + "BASE.SLDPRT", root + "BASE_Rev1.SLDPRT"},
      {"\\\\srv\\share\\Std Parts\\NUT.SLDPRT", root + "NUT_Rev1.SLDPRT"},
      {std::string(kParts) + "BASE.SLDDRW", root + "BASE_Rev1.SLDDRW"},  // carries its model's ID
  };
  const json state = json::parse(run.out);
  EXPECT_EQ(test::ReportedCopies(state), copies);
  test::ExpectCopiesOnly(installation_, before, copies);
  EXPECT_EQ(state["duplication"]["registered"].size(), copies.size());
  EXPECT_EQ(state["duplication"]["not_registered"], json::array());
}

TEST_F(PathConfinement, TargetsOutsideTheVaultFailTheSimulationNamingWhy) {
  const std::string host = outside_.path().string();
  struct Case {
    const char* what;
    std::string selection;
    std::vector<std::string> options;
    std::string message;
  };
  const Case cases[] = {
      {"a host folder as the new root",
       "1000",
       {"--new-dir", host},
       "The new path  " + host + "\\TOP_Rev1.SLDASM  is not a path on a drive or share "},
      {"an unmapped drive",
       "1000",
       {"--new-dir", "E:\\X"},
       "The new path  E:\\X\\TOP_Rev1.SLDASM  is on the drive E:, which is not mapped "},
      {"a suffix that climbs out of the directory",
       "1000",
       {"--suffix", "\\..\\..\\EVIL"},
       "The new file name  TOP\\..\\..\\EVIL.SLDASM  holds \"\\\", which no file name may hold .\r\n"
       "Please check the suffix"},
      {"a replacement text with a wildcard",
       "1000",
       {"--replace", "TOP", "--with", "T*P"},
       "The new file name  T*P.SLDASM  holds \"*\", which no file name may hold .\r\n"
       "Please check the replacement string"},
      {"two parts whose copies would carry one ID",
       "2000",
       {"--new-dir", "C:\\NEW", "--keep-structure"},
       "The ID  W_Rev1  is planned for two documents: C:\\NEW\\T\\D1\\W_Rev1.SLDPRT (unique ID 2001) and "
       "C:\\NEW\\T\\D2\\W_Rev1.SLDPRT (unique ID 2002) "},
  };
  const test::FileTree before = installation_.Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult run = Simulate(c.selection, c.options);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(json::parse(run.out)["run_message"], c.message);

    // The duplication makes the same checks before anything is written.
    const ProcessResult duplicate = installation_.Duplicate(c.selection, c.options);
    EXPECT_EQ(duplicate.status, 1) << duplicate.err;
    EXPECT_EQ(installation_.Files(), before);
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside_.path()));
}

// A row the user renames onto the target of another row through ".." is one
// file for the file system: the run refuses the plan before anything is
// copied, naming the target as Windows makes it and both documents.
TEST_F(PathConfinement, ARowRenamedOntoAnotherRowsTargetThroughDotDotLeavesTheVaultAsItWas) {
  const test::FileTree before = installation_.Files();
  const std::string renamed = "\\\\srv\\share\\Std Parts\\Sub\\..\\NUT_Rev1.SLDPRT";
  const ProcessResult run =
      installation_.Duplicate("1000", {"--rename", std::string(kParts) + "BASE_Rev1.SLDPRT=" + renamed});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(json::parse(run.out)["run_message"],
            "The new path  \\\\srv\\share\\Std Parts\\NUT_Rev1.SLDPRT  is planned for two documents (unique IDs "
            "1001 and 1003) ");
  EXPECT_EQ(installation_.Files(), before);
}

// A new root below the drive that is a symlink to a host folder outside it:
// nothing is written there and the run names the symlink. A symlink that
// stays below the drive root (absolute or relative) is a directory as any.
TEST_F(PathConfinement, ASymlinkLeadingOutsideTheDriveIsNeverWrittenThrough) {
  std::filesystem::create_directory_symlink(outside_.path(), installation_.Host("C:\\OUT"));
  std::filesystem::create_directories(installation_.Host("C:\\REAL\\A"));
  std::filesystem::create_directories(installation_.Host("C:\\REAL\\B"));
  std::filesystem::create_directory_symlink(installation_.Host("C:\\REAL\\A"), installation_.Host("C:\\ABSOLUTE"));
  std::filesystem::create_directory_symlink("REAL/B", installation_.Host("C:\\RELATIVE"));
  const test::FileTree before = installation_.Files();

  const ProcessResult out = installation_.Duplicate("1000", {"--new-dir", "C:\\OUT", "--register"});
  EXPECT_EQ(out.status, 1) << out.err << out.out;
  EXPECT_NE(json::parse(out.out)["run_message"].get<std::string>().find("C:\\OUT leads outside the drive C:"),
            std::string::npos)
      << out.out;
  EXPECT_TRUE(std::filesystem::is_empty(outside_.path()));
  EXPECT_EQ(installation_.Files(), before);

  for (const char* link : {"ABSOLUTE", "RELATIVE"}) {
    SCOPED_TRACE(link);
    const std::string root = std::string("C:\\") + link;
    const std::string suffix = std::string("_") + link[0];
    const ProcessResult run = installation_.Duplicate("1000", {"--new-dir", root, "--suffix", suffix, "--register"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(json::parse(run.out)["duplication"]["registered"].size(), 4u);
    EXPECT_TRUE(std::filesystem::is_regular_file(installation_.Host(root + "\\TOP" + suffix + ".SLDASM")));
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(installation_.Host("C:\\REAL\\A\\BASE_A.SLDPRT")));
  EXPECT_TRUE(std::filesystem::is_regular_file(installation_.Host("C:\\REAL\\B\\NUT_R.SLDPRT")));
}

// A Windows path names one file whatever its case: a copy whose name differs
// from a file's there only in case is refused as existing, in a later run and
// within one run, and a directory is found under any case of its name.
TEST_F(PathConfinement, NamesThatDifferOnlyInCaseAreOneFile) {
  const ProcessResult first = installation_.Duplicate("1000", {"--suffix", "_b", "--register"});
  ASSERT_EQ(first.status, 0) << first.err << first.out;
  const test::FileTree after = installation_.Files();
  const ProcessResult second = installation_.Duplicate("1000", {"--suffix", "_B", "--register"});
  EXPECT_EQ(second.status, 1) << second.err;
  EXPECT_EQ(json::parse(second.out)["run_message"], std::string(kParts) + "TOP_B.SLDASM already exists ");
  EXPECT_EQ(installation_.Files(), after);

  // One run: a row renamed onto another row's target in another case.
  const std::string renamed = "\\\\srv\\share\\Std Parts\\nut_rev1.sldprt";
  const ProcessResult clash =
      installation_.Duplicate("1000", {"--rename", std::string(kParts) + "BASE_Rev1.SLDPRT=" + renamed});
  EXPECT_EQ(clash.status, 1) << clash.err;
  EXPECT_EQ(json::parse(clash.out)["run_message"],
            "The new path  \\\\srv\\share\\Std Parts\\NUT_Rev1.SLDPRT  is planned for two documents (unique IDs "
            "1001 and 1003) ");
  EXPECT_EQ(installation_.Files(), after);

  // A new root typed in another case than the directory has lands in it.
  std::filesystem::create_directories(installation_.Host("C:\\Copies"));
  const ProcessResult into = installation_.Duplicate("1000", {"--new-dir", "c:\\COPIES", "--register"});
  ASSERT_EQ(into.status, 0) << into.err << into.out;
  const std::filesystem::path drive = installation_.Host("C:\\");
  EXPECT_TRUE(std::filesystem::is_regular_file(drive / "Copies" / "TOP_Rev1.SLDASM"));
  EXPECT_FALSE(std::filesystem::exists(drive / "COPIES"));
}

// A directory in the database that is a host folder: the wizard neither
// reads the source there nor plans a copy beside it, though a document file
// is there.
TEST_F(PathConfinement, AHostFolderInTheDatabaseNamesNoFile) {
  const std::string host = outside_.path().string() + "/";
  std::filesystem::copy_file(installation_.Host(std::string(kParts) + "BASE.SLDPRT"), outside_ / "BASE.SLDPRT");
  installation_.Rows("UPDATE DOCUMENTS SET FILE_DIRECTORY = ? WHERE UNIQUE_ID = ?", {host, std::int64_t{1001}});

  ProcessResult run = Simulate("1000", {});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(json::parse(run.out)["run_message"],
            "The new path  " + host + "BASE_Rev1.SLDPRT  is not a path on a drive or share ");

  run = Simulate("1000", {"--new-dir", "C:\\NEW"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(json::parse(run.out)["run_message"], "The file :  " + host + "BASE.SLDPRT  does not exist ");

  EXPECT_EQ(installation_.Duplicate("1000", {"--new-dir", "C:\\NEW"}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(installation_.Host("C:\\NEW\\")));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(outside_.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"BASE.SLDPRT"});
}

// The dialog's one-line boxes take no line break; the command line could
// send one, which would write a second setting into the parameter file.
TEST_F(PathConfinement, ALineBreakInAOneLineOptionIsAUsageError) {
  const std::vector<std::vector<std::string>> cases = {
      {"--new-dir", "C:\\NEW\r\nFILTER=.*"},
      {"--suffix", "_B\nGLOBALPREFIX=3"},
      {"--replace", "A\r", "--with", "B"},
      {"--db-filter", "DESCRIPTION=x\r\nSTARTDIRROOT=D:\\"},
  };
  for (const std::vector<std::string>& options : cases) {
    SCOPED_TRACE(options.front());
    std::vector<std::string> args{"--select", "1000", "state", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("--save-parameters");
    const ProcessResult run = installation_.Run(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(options.front() + ": a one-line box takes no line break (CR or LF)"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(ParameterFile()));
  }
}

}  // namespace
}  // namespace velmora
