/*
 * Checks what dupwiz reports through its state command when it opens on a selection, and how it
 * refuses a bad selection or a bad command line. One sample installation is made for the suite by
 * an init run of the vault tool, and the tests run dupwiz on it, or on a copy, through the
 * fixture's Dupwiz. Status 3 marks a refused selection and status 2 an error in the command line
 * or the installation; without --json both leave standard output empty.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "InProcess.h"
#include "TempDir.h"
#include "host/LocalPlatform.h"
#include "pdm/Database.h"

namespace velmora {
namespace {

using nlohmann::json;
using test::ProcessResult;

// The same text answers two situations, a selected project record and no selection at all, so the
// text alone does not tell a test which of them it met.
constexpr const char* kRefusal = "Please select an assembly,part or drawing";

// One sample installation for every test of the suite: it is only read.
class DupwizState : public ::testing::Test {
 protected:
  // scratch_ is set before the init run because Sample() dereferences it. The ASSERT needs a
  // function that returns void, as it leaves the function on failure.
  static void SetUpTestSuite() {
    scratch_ = new test::TempDir();
    const ProcessResult init = test::RunVault({"init", Sample().string(), "--sample"});
    ASSERT_EQ(init.status, 0) << init.err;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static std::filesystem::path Sample() { return *scratch_ / "sample installation"; }

  // dupwiz in this process, with the environment variables given and no others.
  ProcessResult Dupwiz(const std::vector<std::string>& args, std::map<std::string, std::string> variables = {}) {
    return test::RunDupwiz(args, home_.path(), {std::move(variables)});
  }

  // The unique ID of the sample's project record with this name.
  static std::string ProjectUid(const std::string& name) {
    host::LocalPlatform platform(Sample(), "", [](const std::string&) {});
    auto connection = OpenConnection(platform.SqlDatabase(), platform.Connection());
    // The condition on T keeps the match to project records, so another document with the same ID
    // is not taken for one.
    auto rows = connection->Execute("SELECT UNIQUE_ID FROM DOCUMENTS WHERE T = '0' AND ID = ?", {name});
    // An empty string means that there is no such record, and callers have to check for it before
    // they use the result as a selection.
    return rows->Next() ? rows->Value(0) : "";
  }

  static test::TempDir* scratch_;
  test::TempDir home_;
};

test::TempDir* DupwizState::scratch_ = nullptr;

TEST_F(DupwizState, OpensOnTheSampleTopAssembly) {
  const ProcessResult run = Dupwiz({"--installation", Sample().string(), "--select", "1000", "state", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const json state = json::parse(run.out);

  const json& name = state["controls"]["AssemblyName"];
  EXPECT_EQ(name["kind"], "label");
  EXPECT_EQ(name["caption"], "PUMP-1000");
  EXPECT_EQ(name["fore_color"], json::array({255, 0, 0}));
  EXPECT_EQ(state["controls"]["MultiPage1"]["pages"][2]["caption"], " Name Options  ");
  // Nothing has been simulated yet, so duplicating is not offered; a simulate run that succeeds
  // reports this control as enabled.
  EXPECT_EQ(state["controls"]["DupAssembly"]["enabled"], false);
  EXPECT_EQ(state["controls"]["PBar"]["max"], 100);
  EXPECT_EQ(state["selection"], json::array({"1000"}));
  EXPECT_EQ(state["settings"]["GLOBALPREFIXTEXT"], "_Rev1");
  EXPECT_EQ(state["settings"]["GLOBALCOPYCOMPLETE"], 2);
  EXPECT_EQ(state["settings"]["FILTER"], json::array());
  EXPECT_EQ(state["run_message"], "");
  EXPECT_EQ(state["messages"], json::array());
}

// Works on a copy because it writes a parameter file for the user, which in the shared sample
// would change the settings that other tests expect.
TEST_F(DupwizState, ShowsTheSavedParameterFileOfTheUser) {
  test::TempDir copy;
  const std::filesystem::path installation = copy / "installation";
  std::filesystem::copy(Sample(), installation, std::filesystem::copy_options::recursive);
  // Binary mode writes each CR LF exactly as given, and the unnamed stream closes the file at the
  // end of the statement, before dupwiz reads it.
  std::ofstream(installation / "users" / "designer" / "AsmWizard.par", std::ios::binary)
      << "FILTER=^BOLT\r\nGLOBALPREFIX=2\r\nGLOBALPREFIXTEXT=NEW-\r\nFIELDTOREAD=DESCRIPTION\r\n";

  // There is no --installation here: the path comes from the environment variable alone, so the
  // run covers that way of naming the installation too.
  const ProcessResult run =
      Dupwiz({"--select", "1000", "state", "--json"}, {{"VELMORA_INSTALLATION", installation.string()}});
  ASSERT_EQ(run.status, 0) << run.err;
  const json state = json::parse(run.out);
  EXPECT_EQ(state["settings"]["GLOBALPREFIX"], 2);
  EXPECT_EQ(state["settings"]["GLOBALPREFIXTEXT"], "NEW-");
  // The filter is split at line breaks: "^BOLT\r\n" gives "^BOLT" and an empty last piece, and
  // joining the two with CR LF gives back the text of the box. Without a saved filter the list has
  // no element at all.
  EXPECT_EQ(state["settings"]["FILTER"], json::array({"^BOLT", ""}));
  EXPECT_EQ(state["controls"]["FilterEditBox"]["text"], "^BOLT\r\n");
  EXPECT_EQ(state["controls"]["FieldsToRead"]["items"], json::array({"DESCRIPTION"}));
}

TEST_F(DupwizState, SummaryNamesTheDocumentAndTheSelection) {
  const ProcessResult run = Dupwiz({"--installation", Sample().string(), "--select", "1000,1100", "state"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix. Of the two selected documents the first, 1000, is the one named as the document.
  EXPECT_EQ(run.out.rfind("Document: PUMP-1000 (unique ID 1000)\nSelection: 1000 1100\nSettings:\n", 0), 0u) << run.out;
  // The line breaks on both sides pin a whole line, so a longer value that merely starts with
  // _Rev1 would not match.
  EXPECT_NE(run.out.find("\n  GLOBALPREFIXTEXT=_Rev1\n"), std::string::npos) << run.out;
}

TEST_F(DupwizState, RefusesAProjectRecord) {
  const std::string project = ProjectUid("PUMP STATION");
  // Guards against a pass for the wrong reason: simulate refuses an empty selection with this same
  // text, so a failed lookup could look like a refused project.
  ASSERT_FALSE(project.empty());
  const ProcessResult run = Dupwiz({"--installation", Sample().string(), "--select", project, "state", "--json"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, std::string(kRefusal) + "\n");
  const json state = json::parse(run.out);
  EXPECT_EQ(state["messages"], json::array({kRefusal}));
}

TEST_F(DupwizState, RefusesWhenNothingIsSelected) {
  const ProcessResult run = Dupwiz({"--installation", Sample().string(), "state"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, std::string(kRefusal) + "\n");
  EXPECT_EQ(run.out, "");
}

// A mistyped selection is told as such, once, and every command stops there.
TEST_F(DupwizState, RefusesAUniqueIdThatNamesNoDocument) {
  for (const char* command : {"state", "simulate", "duplicate"}) {
    // The three runs share their expectations, so the trace is what names the command in a
    // failure.
    SCOPED_TRACE(command);
    const ProcessResult run = Dupwiz({"--installation", Sample().string(), "--select", "99999", command});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "No document with unique ID 99999\n");
    EXPECT_EQ(run.out, "");
  }
}

// The parser's errors are one line each that names what is wrong and, where
// a near name exists, what was meant.
TEST_F(DupwizState, CommandLineErrorsNameTheOptionAndTheNearestOne) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // A suggestion is made only where a known name is near: --sufix leads to --suffix, --zzzzzz to
  // nothing. A correct option in the wrong place, such as --suffix before simulate or --rename
  // after state, gets an explanation instead.
  const Case cases[] = {
      {{"--select", "1000", "simulate", "--sufix", "_B"},
       "dupwiz: unknown option --sufix of the command simulate; did you mean --suffix?"},
      {{"--suffix", "_B", "--select", "1000", "simulate"},
       "dupwiz: --suffix is an option of the command and stands before it: give it after the command's name "
       "(dupwiz simulate --suffix ...)"},
      {{"--select", "1000", "stat"},
       "dupwiz: unknown command \"stat\" (the commands are state, gui, simulate, duplicate); did you mean state?"},
      {{"--select", "1000"}, "dupwiz: give a command: state, gui, simulate, duplicate"},
      {{"--selekt", "1000", "state"}, "dupwiz: unknown option --selekt; did you mean --select?"},
      {{"state", "--jsno"}, "dupwiz: unknown option --jsno of the command state; did you mean --json?"},
      {{"state", "--zzzzzz"}, "dupwiz: unknown option --zzzzzz of the command state"},
      {{"--select", "1000", "state", "--rename", "A=B"},
       "dupwiz: --rename is not an option of the command state; it is one of simulate, duplicate"},
  };
  for (const Case& c : cases) {
    // --installation goes in front because it must precede the command that a case may contain.
    // Some cases select nothing and still expect status 2, not 3: the command line is checked
    // before the selection.
    std::vector<std::string> args{"--installation", Sample().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult run = Dupwiz(args);
    EXPECT_EQ(run.status, 2) << c.error;
    EXPECT_EQ(run.err, c.error + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(DupwizState, UsageAndInstallationErrorsExitWithTwo) {
  test::TempDir empty;
  struct Case {
    std::vector<std::string> args;
    std::string expectedInError;
  };
  // The first case names a directory that does not exist, the second one that exists but is empty,
  // and the third gives neither the option nor the variable. Only a fragment of each message is
  // compared, enough to show that it names the cause.
  const Case cases[] = {
      {{"--installation", (empty / "missing").string(), "--select", "1000", "state"}, (empty / "missing").string()},
      {{"--installation", empty.path().string(), "--select", "1000", "state"}, "installation.toml"},
      {{"--select", "1000", "state"}, "VELMORA_INSTALLATION"},
      {{"--installation", Sample().string(), "--select", "1000", "state", "--colour"}, "--colour"},
      {{"--installation", Sample().string()}, "give a command"},
  };
  for (const Case& c : cases) {
    const ProcessResult run = Dupwiz(c.args);
    EXPECT_EQ(run.status, 2) << c.args.back() << "\n" << run.err;
    EXPECT_NE(run.err.find(c.expectedInError), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace velmora
