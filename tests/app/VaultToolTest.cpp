/*
 * Drives the vault tool through its command line, in this process, and checks status, output and
 * error text. Most tests first make an installation below the fixture's temporary folder with init
 * or generate, then read it back with verify or tree, some after damaging a file in between. The
 * expected statuses are 0 for success, 1 when verify finds problems and 2 when a command cannot be
 * carried out.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InProcess.h"
#include "TempDir.h"

namespace velmora {
namespace {

using test::ProcessResult;

class VaultToolTest : public ::testing::Test {
 protected:
  // Runs the tool in this process with the arguments as they stand (blanks
  // and quotes included), in an environment of its own.
  ProcessResult Run(const std::vector<std::string>& arguments) { return test::RunVault(arguments); }
  std::string Folder(const std::string& name) const { return (dir_ / name).string(); }

  // GoogleTest builds a new fixture for each test, so several tests can use the same folder name
  // "vault" although init refuses a taken folder.
  test::TempDir dir_;
};

TEST_F(VaultToolTest, InitVerifyAndTreeOfTheSample) {
  // A blank and a quote in the folder reach the tool as they are.
  const std::string vault = Folder("the designer's sample vault");
  const ProcessResult init = Run({"init", vault, "--sample"});
  ASSERT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(init.out, "created the installation " + vault + " with 12 documents\n");

  const ProcessResult verify = Run({"verify", vault});
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  // The counts need not be equal to agree: the sample has 23 document files but only 12 document
  // rows.
  EXPECT_EQ(verify.out, "23 document files, 34 references, 12 document rows and 16 parent-child rows agree\n");

  const ProcessResult tree = Run({"tree", vault, "1200"});
  EXPECT_EQ(tree.status, 0) << tree.err;
  // The document asked for stands unindented and its components two blanks deeper, so the shaft,
  // the housing and the bolt are all direct components of the motor.
  EXPECT_EQ(tree.out,
            "MOTOR-1200  MOTOR-1200.SLDASM\n  SHAFT-1210  SHAFT-1210.SLDPRT\n  HOUSING-1220  HOUSING-1220.SLDPRT\n"
            "  BOLT-M8-1400  BOLT-M8-1400.SLDPRT\n");
}

TEST_F(VaultToolTest, BadInputGivesStatusTwoAMessageAndNoInstallation) {
  // The text breaks off in its second line, hence the ":2:" expected after the file name. Each of
  // these streams is a temporary, closed at the end of its statement, so the files are complete
  // before the tool reads them.
  std::ofstream(dir_ / "broken.json") << "{\"documents\": [\n{\"uid\": 1, \"id\": \"A\", \"kind\": \"Q\"";
  std::ofstream(dir_ / "kind.json") << R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.X", "kind": "Q"}]})";
  std::ofstream(dir_ / "missing.json") << R"({"documents": [{"uid": 1, "path": "C:\\A.SLDPRT"}]})";
  std::ofstream(dir_ / "nul.json") << R"({"documents": [{"uid": 1, "id": "T", "path": "C:\\P\\T\u0000X.SLDASM"}]})";
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The cases share this folder name, and none may create it: a folder left by one case would
  // change what the next ones meet.
  const std::string target = Folder("never made");
  // Each message is a fragment to be found somewhere in the error text, so a case need not repeat
  // the usage or the temporary path around it.
  const std::vector<Case> cases = {
      {{"init", target, "--manifest", Folder("broken.json")}, Folder("broken.json") + ":2:"},
      {{"init", target, "--manifest", Folder("kind.json")}, "documents[0].kind: unknown document kind \"Q\""},
      {{"init", target, "--manifest", Folder("missing.json")}, "documents[0].id: missing"},
      {{"init", target, "--manifest", Folder("absent.json")}, "absent.json: cannot read the manifest"},
      {{"init", target}, "--sample"},
      {{"init", target, "--sample", "--manifest", Folder("kind.json")}, "excludes"},
      {{"generate", target, "--documents", "500", "--depth", "1", "--fanout", "3"}, "do not fit"},
      {{"generate", target, "--levels", "20xx49"}, "--levels: expected counts joined by \"x\""},
      {{"generate", target, "--levels", "3x4", "--documents", "12"}, "excludes"},
      {{"generate", target, "--documents", "12", "--reuse", "5"}, "requires --levels"},
      {{"generate", target}, "give --documents N, --levels or --family"},
      {{"generate", target, "--family", "reused"}, "requires --occurrences"},
      {{"generate", target, "--family", "some", "--occurrences", "1000"}, "--family: expected reused or little-reuse"},
      {{"generate", target, "--family", "reused", "--occurrences", "999"}, "--occurrences: expected 1000 to"},
      {{"generate", target, "--family", "reused", "--occurrences", "1000", "--levels", "3x4"}, "excludes"},
      {{"tree", target, "1000"}, "no installation configuration"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"verify", ""}, "dupwiz-vault: verify: the installation folder DIR is empty"},
      {{"tree", "", "1000"}, "dupwiz-vault: tree: the installation folder DIR is empty"},
      {{"tree", target, "0x3e8"}, "UID: \"0x3e8\" is not a decimal whole number"},
      {{"generate", target, "--documents", "1e3"}, "--documents: \"1e3\" is not a decimal whole number"},
      {{"init", target, "--manifest", Folder("nul.json")},
       "documents[0].path: the path holds the control character U+0000 at byte 7 (after \"C:\\P\\T\"); no Windows "
       "path holds one\n"},
  };
  for (const Case& c : cases) {
    const ProcessResult outcome = Run(c.arguments);
    // The first argument labels a failure, so each case needs at least one argument.
    EXPECT_EQ(outcome.status, 2) << c.arguments[0] << " " << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(target)) << outcome.err;
  }
}

TEST_F(VaultToolTest, InitRefusesATakenFolderAndTreeAnUnknownDocument) {
  const std::string vault = Folder("vault");
  ASSERT_EQ(Run({"init", vault, "--sample"}).status, 0);
  const ProcessResult again = Run({"init", vault, "--sample"});
  EXPECT_EQ(again.status, 2);
  // The first init filled the folder, so the same command now fails on it.
  EXPECT_EQ(again.err, "dupwiz-vault: " + vault + ": the installation folder must be new or empty\n");
  const ProcessResult tree = Run({"tree", vault, "99"});
  EXPECT_EQ(tree.status, 2);
  EXPECT_EQ(tree.err, "dupwiz-vault: unique ID 99: no document row\n");
}

TEST_F(VaultToolTest, VerifyListsProblemsWithStatusOne) {
  const std::string vault = Folder("vault");
  ASSERT_EQ(Run({"init", vault, "--sample"}).status, 0);
  // Below the installation folder, a second "vault" folder holds the files, with drive C: as the
  // directory C. If the path were wrong, remove would only return false, and the status expected
  // below would fail instead.
  std::filesystem::remove(dir_ / "vault/vault/C/VAULT/SHARED/Pump Station/BASE-1300.SLDPRT");
  const ProcessResult verify = Run({"verify", vault});
  EXPECT_EQ(verify.status, 1);
  // One missing part gives two problems, because two assemblies refer to it: the PUMP-1000 in Pump
  // Station and the one directly in SHARED. The problems go to the output, their count to the
  // error stream.
  EXPECT_EQ(verify.out,
            "C:\\VAULT\\SHARED\\Pump Station\\PUMP-1000.SLDASM: component reference to C:\\VAULT\\SHARED\\Pump "
            "Station\\BASE-1300.SLDPRT (occurrence 1): no such file\n"
            "C:\\VAULT\\SHARED\\PUMP-1000.SLDASM: component reference to C:\\VAULT\\SHARED\\Pump "
            "Station\\BASE-1300.SLDPRT (occurrence 1): no such file\n");
  EXPECT_EQ(verify.err, "dupwiz-vault: 2 problems in " + vault + "\n");
}

// Leading zeros make no octal number: the unique ID 01000 is 1000, ten
// documents are 010.
TEST_F(VaultToolTest, NumbersAreDecimal) {
  const std::string vault = Folder("vault");
  ASSERT_EQ(Run({"init", vault, "--sample"}).status, 0);
  // Read as octal, 01000 would be 512 and 010 below would be 8, so the root's name here and the
  // count of 10 documents there tell the two readings apart.
  const ProcessResult tree = Run({"tree", vault, "01000"});
  EXPECT_EQ(tree.status, 0) << tree.err;
  // Only the first line is compared, since it names the document that was looked up.
  EXPECT_EQ(tree.out.substr(0, tree.out.find('\n')), "PUMP-1000  PUMP-1000.SLDASM");
  const ProcessResult generate = Run({"generate", Folder("ten"), "--documents", "010", "--seed", "007"});
  EXPECT_EQ(generate.status, 0) << generate.err;
  EXPECT_EQ(generate.out, "generated the installation " + Folder("ten") + " with 10 documents and 0 unrelated rows\n");
}

// A file that should be a document and is not is a problem named by its
// path, never a file that silently does not count.
TEST_F(VaultToolTest, VerifyNamesAFileThatIsNoDocument) {
  const std::string vault = Folder("vault");
  ASSERT_EQ(Run({"init", vault, "--sample"}).status, 0);
  const std::filesystem::path motor = dir_ / "vault/vault/C/VAULT/SHARED/Pump Station/Motor Unit/MOTOR-1200.SLDASM";
  // Opening the stream empties the file, so these seven letters are all that is left of the
  // assembly. It still exists, so references to it are not reported as missing.
  std::ofstream(motor) << "garbage";
  const ProcessResult verify = Run({"verify", vault});
  EXPECT_EQ(verify.status, 1);
  // The message names the file twice, first by its Windows path and then by its place on the host,
  // which varies with the temporary folder and is therefore built from motor.
  EXPECT_EQ(verify.out,
            "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\MOTOR-1200.SLDASM: not a valid document: " + motor.string() +
                " is not a document of the CAD application: it does not start with the document signature\n");
  EXPECT_EQ(verify.err, "dupwiz-vault: 1 problems in " + vault + "\n");
}

TEST_F(VaultToolTest, GenerateMakesAnInstallationThatVerifies) {
  const std::string vault = Folder("generated");
  const ProcessResult generate = Run({"generate", vault, "--documents", "120", "--depth", "3", "--fanout", "5",
                                      "--drawings", "0.5", "--unrelated", "300", "--seed", "7"});
  ASSERT_EQ(generate.status, 0) << generate.err;
  const ProcessResult verify = Run({"verify", vault});
  EXPECT_EQ(verify.status, 0) << verify.out;
  // The 120 files include the drawings, which do not come on top of --documents. The 300 unrelated
  // rows have no files, so the rows come to 120 + 300 = 420.
  EXPECT_NE(verify.out.find("120 document files"), std::string::npos) << verify.out;
  EXPECT_NE(verify.out.find("420 document rows"), std::string::npos) << verify.out;
}

// Products by levels or by family, each with what generate says of it.
TEST_F(VaultToolTest, GenerateByLevelsOrFamilyNamesTheDocumentsAndOccurrences) {
  struct Case {
    std::string folder;
    std::vector<std::string> options;
    std::string made;
  };
  // The first case adds up to 7 assemblies, 7 drawings and 16 parts, 30 documents, with 1 + 2 + 20
  // + 80 = 103 occurrences. The second has 26 + 26 + 980 = 1032 documents and 1 + 5 + 20 + 980 =
  // 1006 occurrences, so the 1000 asked for is not met exactly. The last one turns off the
  // drawings that a family otherwise gets.
  const Case cases[] = {
      // 1 + 2 + 4 assemblies with a drawing each, 16 parts; 1 + 2 + 20 + 20 * 4 occurrences.
      {"levels",
       {"--levels", "2x10x4", "--reuse", "5", "--drawings-per-assembly", "1"},
       "30 documents and 0 unrelated rows (103 occurrences)"},
      // 5x4x49 with every sub-assembly under one parent: 1 + 5 + 20 assemblies, a drawing each, 980 parts.
      {"little reuse",
       {"--family", "little-reuse", "--occurrences", "1000"},
       "1032 documents and 0 unrelated rows (1006 occurrences)"},
      {"reused bare",
       {"--family", "reused", "--occurrences", "1000", "--drawings-per-assembly", "0"},
       "206 documents and 0 unrelated rows (1006 occurrences)"},
  };
  for (const Case& c : cases) {
    // Puts the case's folder into every failure message of this pass. A failing ASSERT below
    // leaves the whole test, so the cases after it do not run.
    SCOPED_TRACE(c.folder);
    const std::string vault = Folder(c.folder);
    std::vector<std::string> arguments{"generate", vault};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProcessResult generate = Run(arguments);
    ASSERT_EQ(generate.status, 0) << generate.err;
    EXPECT_EQ(generate.out, "generated the installation " + vault + " with " + c.made + "\n");
    // The counts above are only what generate says of itself; verify reads the files and rows that
    // were really written.
    EXPECT_EQ(Run({"verify", vault}).status, 0);
  }
}

}  // namespace
}  // namespace velmora
