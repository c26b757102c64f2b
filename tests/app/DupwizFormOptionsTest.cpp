/*
 * Runs the dupwiz command "state" with options that stand for the dialog's choices and checks what
 * comes back: exit status, JSON state, error text and the bytes of the parameter file. Tests that
 * need an installation create it from a manifest first, then run the command on document 1000, the
 * top assembly. An accepted option must show in the settings, the controls or both, and reaches
 * the parameter file only together with --save-parameters. A refused option, or a save that fails,
 * must give status 2 and leave standard output empty.
 */
#include <filesystem>
#include <fstream>
#include <map>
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
using test::ReadBytes;

// A top assembly with one part, two projects and a column of the
// installation's own; local check-out is on and the user has a folder.
constexpr const char* kManifest = R"json({
  "projects": ["ONE", "TWO"],
  "added_columns": ["COLOUR"],
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\P\\TOP.SLDASM", "components": ["C:\\P\\A.SLDPRT"]},
    {"uid": 1001, "id": "A", "path": "C:\\P\\A.SLDPRT"}
  ]
})json";

// The same, with local check-out off and no folder for the user.
constexpr const char* kBareManifest = R"json({
  "options": {"OK_LOCAL_CHECKOUT_MODE": "0"},
  "users": [],
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\P\\TOP.SLDASM", "components": ["C:\\P\\A.SLDPRT"]},
    {"uid": 1001, "id": "A", "path": "C:\\P\\A.SLDPRT"}
  ]
})json";

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// temporary directories and no parameter file from another one. Within one test the installation
// is shared by all runs.
class DupwizFormOptions : public ::testing::Test {
 protected:
  void Install(const install::Manifest& manifest) { install::CreateInstallation(installation_, manifest); }
  // Parses the JSON and hands the result to the overload above, so both kinds of manifest are
  // installed the same way.
  void Install(const char* manifestJson) { Install(install::ParseManifest(manifestJson)); }

  // dupwiz state --json on the top assembly, with the options given.
  ProcessResult State(const std::vector<std::string>& options) {
    // 1000 is the unique ID of TOP in both manifests of this file. The caller's options come last,
    // and an empty list is valid: it shows the state as the parameter file or the defaults give
    // it.
    std::vector<std::string> args{"--installation", installation_.string(), "state", "--json", "--select", "1000"};
    args.insert(args.end(), options.begin(), options.end());
    return Dupwiz(args);
  }
  ProcessResult Dupwiz(const std::vector<std::string>& args) { return test::RunDupwiz(args, home_.path()); }

  // The file belongs to the user "designer" and exists only once a run has saved or a test has
  // written it.
  std::filesystem::path ParameterFile() const { return installation_ / "users" / "designer" / "AsmWizard.par"; }

  test::TempDir home_;
  test::TempDir dir_;
  // Must stay below dir_: members are initialised in the order of their declaration, and this path
  // is built from dir_.
  const std::filesystem::path installation_ = dir_ / "installation";
};

TEST_F(DupwizFormOptions, NewDirectoryAndSuffixAreSavedAsTheUsersParameters) {
  Install(install::SampleManifest());
  // Calls RunDupwiz directly because this run gets its installation from the environment variable,
  // where State would pass --installation.
  const ProcessResult run = test::RunDupwiz(
      {"state", "--json", "--select", "1000", "--new-dir", "C:\\NEW", "--suffix", "_B", "--save-parameters"},
      home_.path(), {{{"VELMORA_INSTALLATION", installation_.string()}}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const json state = json::parse(run.out);
  // The setting gains the closing backslash that "C:\NEW" was given without, while the control
  // below keeps the text as typed.
  EXPECT_EQ(state["settings"]["STARTDIRROOT"], "C:\\NEW\\");
  // 2 is targetmode::kNewRoot: giving --new-dir alone switches the target from the original
  // directories to the new root.
  EXPECT_EQ(state["settings"]["CREATEINNEWDIRECTORY"], 2);
  EXPECT_EQ(state["settings"]["GLOBALPREFIXTEXT"], "_B");
  EXPECT_EQ(state["controls"]["NewDirectory"]["text"], "C:\\NEW");
  EXPECT_EQ(state["controls"]["NewDirectory"]["visible"], true);
  EXPECT_EQ(state["controls"]["DupAssembly"]["enabled"], false);

  // Compares the whole file, so key order and CRLF line ends count too. An empty text is still
  // written, as a key with nothing after "=", but the empty lists FILTER and FIELDTOREAD leave no
  // line at all. Settings no option touched appear with their defaults, such as
  // GLOBALCOPYCOMPLETE=2 for the complete structure.
  EXPECT_EQ(ReadBytes(ParameterFile()),
            "FILTERMATCH=1\r\nGLOBALPREFIX=1\r\nGLOBALPREFIXTEXT=_B\r\nGLOBALREPLACETEXT=\r\n"
            "GLOBALREPLACEWITHTEXT=\r\nGLOBALUSEDBFILTER=0\r\nGLOBALUSEDBFILTERFIELD=\r\n"
            "GLOBALUSEDBFILTERFIELDVALUE=\r\nGLOBALCOPYCOMPLETE=2\r\nGLOBALOPENASSEMBLY=1\r\n"
            "GLOBALFLATSTRUCTURE=0\r\nGLOBALUSELOCALCHECKEDOUT=0\r\nCREATEINNEWDIRECTORY=2\r\n"
            "STARTDIRROOT=C:\\NEW\\\r\n");
}

TEST_F(DupwizFormOptions, EachOptionSetsItsControlAndTheSetting) {
  Install(kManifest);
  struct Case {
    // Must not be empty: the first option names the case in failure messages.
    std::vector<std::string> options;
    std::vector<std::pair<std::string, json>> expected;  // JSON pointer into the state, value
  };
  // Expected numbers are the codes of SettingCodes.h. Some cases pin down how a value is split or
  // joined. "COLOUR=red=1" is cut at its first "=", giving the field COLOUR and the value "red=1".
  // Two empty patterns make the text "\r\n", since the line break stands between entries and not
  // after each. COLOUR carried twice is listed once, at its first place.
  const Case cases[] = {
      {{"--selected-only"},
       {{"/settings/GLOBALCOPYCOMPLETE", 1},
        {"/controls/CopySelected/value", true},
        {"/controls/CopyComplete/value", false}}},
      {{"--prefix", "NEW-"},
       {{"/settings/GLOBALPREFIX", 2},
        {"/settings/GLOBALPREFIXTEXT", "NEW-"},
        {"/controls/Prefix/value", true},
        {"/controls/Suffix/value", false},
        {"/controls/ReplaceText/visible", false}}},
      {{"--suffix", ""}, {{"/settings/GLOBALPREFIX", 1}, {"/settings/GLOBALPREFIXTEXT", ""}}},
      {{"--replace", "TOP", "--with", "BASE"},
       {{"/settings/GLOBALPREFIX", 3},
        {"/settings/GLOBALREPLACETEXT", "TOP"},
        {"/settings/GLOBALREPLACEWITHTEXT", "BASE"},
        {"/controls/ReplaceWithText/visible", true},
        {"/controls/WithLabel/visible", true}}},
      {{"--new-dir", "C:\\COPIES\\", "--keep-structure"},
       {{"/settings/STARTDIRROOT", "C:\\COPIES\\"},
        {"/settings/CREATEINNEWDIRECTORY", 2},
        {"/settings/GLOBALFLATSTRUCTURE", 1},
        {"/controls/Flat_Structure/value", true},
        {"/controls/SetDir/visible", true}}},
      {{"--original-dir"}, {{"/settings/CREATEINNEWDIRECTORY", 1}, {"/controls/NewDirectory/visible", false}}},
      {{"--keep-like", "^A", "--keep-like", "^B$"},
       {{"/settings/FILTERMATCH", 2},
        {"/settings/FILTER", {"^A", "^B$"}},
        {"/controls/FilterEditBox/text", "^A\r\n^B$"},
        {"/controls/KeepComponents/value", true}}},
      {{"--remove-like", "^A"},
       {{"/settings/FILTERMATCH", 1}, {"/settings/FILTER", {"^A"}}, {"/controls/RemoveComponents/value", true}}},
      // Empty patterns are lines too, the first one included.
      {{"--keep-like", "", "--keep-like", ""},
       {{"/settings/FILTER", {"", ""}}, {"/controls/FilterEditBox/text", "\r\n"}}},
      {{"--remove-like", "", "--remove-like", "^A"},
       {{"/settings/FILTER", {"", "^A"}}, {"/controls/FilterEditBox/text", "\r\n^A"}}},
      {{"--db-filter", "COLOUR=red=1"},
       {{"/settings/GLOBALUSEDBFILTER", 1},
        {"/settings/GLOBALUSEDBFILTERFIELD", "COLOUR"},
        {"/settings/GLOBALUSEDBFILTERFIELDVALUE", "red=1"},
        {"/controls/DBFilterCkeckBox/value", true},
        {"/controls/DBFilterFieldValue/visible", true}}},
      {{"--carry", "COLOUR", "--carry", "DESCRIPTION", "--carry", "COLOUR"},
       {{"/settings/FIELDTOREAD", {"COLOUR", "DESCRIPTION"}},
        {"/controls/FieldsToRead/items", {"COLOUR", "DESCRIPTION"}}}},
      {{"--use-checked-out"}, {{"/settings/GLOBALUSELOCALCHECKEDOUT", 1}, {"/controls/UseCheckedOut/value", true}}},
      {{"--register", "--project", "TWO"},
       {{"/controls/Register/value", true},
        {"/controls/ProjectBox/enabled", true},
        {"/controls/ProjectBox/text", "TWO"},
        {"/controls/SelProject/visible", true}}},
      {{"--no-open"}, {{"/settings/GLOBALOPENASSEMBLY", 0}, {"/controls/OpenAsm/value", false}}},
  };
  // The cases run one after another on one installation. They stay independent only because none
  // of them saves: a parameter file left behind would change the start values of the next case.
  for (const Case& c : cases) {
    const std::string name = c.options.front();
    const ProcessResult run = State(c.options);
    // Stops the test here, since a failed run has no JSON to parse.
    ASSERT_EQ(run.status, 0) << name << "\n" << run.err;
    const json state = json::parse(run.out);
    for (const auto& [pointer, value] : c.expected) {
      // at() throws when the path does not exist, so a misspelt pointer fails the test instead of
      // comparing with null.
      EXPECT_EQ(state.at(json::json_pointer(pointer)), value) << name << " " << pointer;
    }
    // Every option leaves the dialog needing a simulation, and nothing is saved unasked.
    EXPECT_EQ(state["controls"]["DupAssembly"]["enabled"], false) << name;
    EXPECT_EQ(state["messages"], json::array()) << name;
    EXPECT_FALSE(std::filesystem::exists(ParameterFile())) << name;
  }
}

TEST_F(DupwizFormOptions, OnlyTheGivenOptionsChangeTheParameterFile) {
  Install(kManifest);
  // A list is stored by repeating its key, one line per entry, as FIELDTOREAD shows.
  // GLOBALPREFIXTEXT=-X has no effect in replacement mode (GLOBALPREFIX=3), yet it has to survive
  // loading and saving.
  const std::string saved =
      "FILTER=^A\r\nFILTERMATCH=2\r\nGLOBALPREFIX=3\r\nGLOBALPREFIXTEXT=-X\r\nGLOBALREPLACETEXT=TOP\r\n"
      "GLOBALREPLACEWITHTEXT=BASE\r\nGLOBALUSEDBFILTER=1\r\nGLOBALUSEDBFILTERFIELD=COLOUR\r\n"
      "GLOBALUSEDBFILTERFIELDVALUE=red\r\nGLOBALCOPYCOMPLETE=2\r\nGLOBALOPENASSEMBLY=0\r\n"
      "GLOBALFLATSTRUCTURE=0\r\nGLOBALUSELOCALCHECKEDOUT=1\r\nCREATEINNEWDIRECTORY=2\r\nSTARTDIRROOT=C:\\OLD\\\r\n"
      "FIELDTOREAD=DESCRIPTION\r\nFIELDTOREAD=COLOUR\r\n";
  // Binary mode keeps each "\r\n" as written on every platform. The unnamed stream closes at the
  // end of this statement, so the file is complete before the next run reads it.
  std::ofstream(ParameterFile(), std::ios::binary) << saved;

  // Saved again unchanged when no option is given.
  ASSERT_EQ(State({"--save-parameters"}).status, 0);
  EXPECT_EQ(ReadBytes(ParameterFile()), saved);

  // The flat-structure box is usable because the file chose a new directory.
  const ProcessResult run = State({"--selected-only", "--keep-structure", "--no-carry", "DESCRIPTION", "--no-patterns",
                                   "--no-db-filter", "--no-use-checked-out", "--save-parameters"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected = saved;
  // Replaces the first occurrence only. A text that is not found makes replace throw, because find
  // then returns npos, so a mistyped line cannot pass unnoticed.
  const auto change = [&expected](const std::string& from, const std::string& to) {
    expected.replace(expected.find(from), from.size(), to);
  };
  // Only the pattern line goes; FILTERMATCH=2 stays, as --no-patterns does not touch the choice
  // between keeping and removing.
  change("FILTER=^A\r\n", "");
  // The "=1" keeps this from matching the FIELD and FIELDVALUE lines, which must stay: switching
  // the filter off does not forget its field and value.
  change("GLOBALUSEDBFILTER=1", "GLOBALUSEDBFILTER=0");
  change("GLOBALCOPYCOMPLETE=2", "GLOBALCOPYCOMPLETE=1");
  change("GLOBALFLATSTRUCTURE=0", "GLOBALFLATSTRUCTURE=1");
  change("GLOBALUSELOCALCHECKEDOUT=1", "GLOBALUSELOCALCHECKEDOUT=0");
  change("FIELDTOREAD=DESCRIPTION\r\n", "");
  EXPECT_EQ(ReadBytes(ParameterFile()), expected);
}

TEST_F(DupwizFormOptions, ChoicesTheDialogRefusesAreUsageErrors) {
  Install(kManifest);
  struct Case {
    std::vector<std::string> options;
    // Each text must occur somewhere in the error output, in any order.
    std::vector<std::string> expectedInError;
  };
  // The last case fails because a fresh installation starts with the original directories, where
  // the Flat_Structure box is hidden. The same option is accepted in the test above, whose
  // parameter file has CREATEINNEWDIRECTORY=2.
  const Case cases[] = {
      {{"--suffix", "_B", "--prefix", "P-"}, {"--prefix", "--suffix"}},
      {{"--complete", "--selected-only"}, {"--complete", "--selected-only"}},
      {{"--with", "BASE"}, {"--with", "--replace"}},
      {{"--project", "TWO"}, {"--project", "--register"}},
      {{"--db-filter", "COLOUR"}, {"FIELD=VALUE"}},
      {{"--remove-like", "^A", "--keep-like", "^B"}, {"--keep-like", "--remove-like"}},
      {{"--remove-like", "^A", "^B"}, {"not expected: ^B"}},
      {{"--original-dir", "--keep-structure"}, {"--original-dir", "--keep-structure"}},
      // The field lists compare with letter case; system columns are not offered.
      {{"--carry", "colour"}, {"--carry: \"colour\" is not in the list \"Database fields\"", "DESCRIPTION", "COLOUR"}},
      {{"--carry", "WEIGHT"}, {"\"WEIGHT\" is not in the list"}},
      {{"--no-carry", "COLOUR"},
       {"--no-carry: \"COLOUR\" is not in the list \"DB fields to import\"; it offers: none"}},
      {{"--keep-structure"}, {"--keep-structure", "Flat_Structure", "is hidden", "--new-dir"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = c.options;
    // Asks for a save on purpose, so that the check for a missing file below proves that a refused
    // option stops the run before anything is written.
    options.push_back("--save-parameters");
    const ProcessResult run = State(options);
    EXPECT_EQ(run.status, 2) << c.options.front() << "\n" << run.err;
    for (const std::string& text : c.expectedInError) {
      EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.err;
    }
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(ParameterFile())) << c.options.front();
  }
}

TEST_F(DupwizFormOptions, HiddenCheckOutBoxAndFailedSaveExitWithTwo) {
  // This manifest brings about both failures: local check-out is off, which hides the box, and
  // there is no user folder to save into.
  Install(kBareManifest);
  const ProcessResult checkedOut = State({"--use-checked-out"});
  EXPECT_EQ(checkedOut.status, 2);
  // Compared in full, since the message has to name the option, the control and the PDM option
  // that hides it.
  EXPECT_EQ(checkedOut.err,
            "dupwiz: --use-checked-out: \"Use current state file\" (UseCheckedOut) is hidden in the dialog: local "
            "check-out is off in this installation (the PDM option OK_LOCAL_CHECKOUT_MODE is not 1)\n");
  EXPECT_EQ(checkedOut.out, "");

  // The user has no folder: the save fails, and says so.
  const ProcessResult save = State({"--suffix", "_B", "--save-parameters"});
  EXPECT_EQ(save.status, 2);
  EXPECT_NE(save.err.find("The parameters were not saved"), std::string::npos) << save.err;
  // The expected text ends before the path, which lies in a temporary directory and differs from
  // run to run.
  EXPECT_NE(save.err.find("dupwiz: --save-parameters: the parameters were not saved to "), std::string::npos)
      << save.err;
  // The suffix itself was valid, but the failed save still keeps the state from being printed.
  EXPECT_EQ(save.out, "");
}

TEST_F(DupwizFormOptions, HelpDocumentsEveryOption) {
  // Nothing is installed and nothing selected: help has to work without either.
  const ProcessResult run = Dupwiz({"state", "--help"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* option : {"--complete",
                             "--selected-only",
                             "--suffix",
                             "--prefix",
                             "--replace",
                             "--with",
                             "--original-dir",
                             "--new-dir",
                             "--keep-structure",
                             "--no-keep-structure",
                             "--remove-like",
                             "--keep-like",
                             "--no-patterns",
                             "--db-filter",
                             "--no-db-filter",
                             "--carry",
                             "--no-carry",
                             "--use-checked-out",
                             "--no-use-checked-out",
                             "--register",
                             "--project",
                             "--open",
                             "--no-open",
                             "--save-parameters"}) {
    // The two leading spaces tie the match to an option set off in the help's layout. "--open" is
    // therefore not satisfied by "--no-open", nor by a mention after a single space in running
    // text.
    EXPECT_NE(run.out.find(std::string("  ") + option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace velmora
