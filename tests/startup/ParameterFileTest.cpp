/*
 * Runs LoadSettings and SaveSettings against real files in a temporary installation and checks the
 * bytes on disk, the settings read back and the error texts. A typical test writes the user's
 * file, builds a LocalWizard, calls Load, changes ctx.Settings and saves. What the wizard
 * addresses as U:\designer\AsmWizard.par is users/designer/AsmWizard.par below the installation,
 * so the tests can prepare and read it directly, past the wizard's own file services. Two wrappers
 * around those services make the write or the replacement fail, to check what a failed save leaves
 * behind.
 */
#include "startup/ParameterFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/ForwardingFileServices.h"

#include "TempDir.h"
#include "WizardFixture.h"
#include "form/WizardForm.h"
#include "startup/HandlerWiring.h"

namespace velmora {
namespace {

using test::LocalWizard;

// The second user name holds a blank, so it differs from the name of its folder. A user left out
// of this list has no folder, which the test of the missing folder relies on.
constexpr const char* kManifest = R"json({
  "users": ["designer", "Jane Doe"],
  "documents": [{"uid": 1000, "id": "TOP", "path": "C:\\P\\TOP.SLDASM"}]
})json";

// Binary mode keeps CR LF as two characters on every platform, so callers can compare exact bytes.
// A file that cannot be opened gives an empty text, not an error.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder, in order.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so a comparison with a list needs
  // the sort.
  std::sort(names.begin(), names.end());
  return names;
}

// File services whose writes fail, as a full disk makes them.
class FailingWrites : public ForwardingFileServices {
 public:
  using ForwardingFileServices::ForwardingFileServices;
  // Passing half the text to the inner services leaves a real partial file on the disk. A save
  // that wrote directly to the old file would damage it, and one that wrote elsewhere has
  // something to remove.
  void WriteText(std::string_view path, std::string_view text, TextMode mode) override {
    // Half the text reaches the disk before it fills up.
    Inner().WriteText(path, text.substr(0, text.size() / 2), mode);
    throw FileError(std::string(path) + ": No space left on device");
  }
};

// File services that cannot put a file in another's place, as when another
// program holds the old file open.
class FailingReplace : public ForwardingFileServices {
 public:
  using ForwardingFileServices::ForwardingFileServices;
  // The inner services are not called, so both files stay where they are: the destination keeps
  // its old text, and the complete new text is left for the save to clean up.
  void ReplaceFile(std::string_view source, std::string_view destination) override {
    throw FileError("Cannot replace " + std::string(destination) + " with " + std::string(source) +
                    ": Permission denied");
  }
};

class ParameterFileTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallManifest(installation_, kManifest); }

  // A wizard whose settings were loaded for the user, as the start does.
  void Load(LocalWizard& wizard, const std::string& userName) {
    InitContext(wizard.ctx);
    WireHandlers(wizard.ctx);
    // Has to be set before LoadSettings, because the path of the parameter file is built from the
    // user name.
    wizard.ctx.UserName = userName;
    LoadSettings(wizard.ctx);
  }

  // Takes the folder's name, not the user's: a blank in the user name must already be an
  // underscore here.
  std::filesystem::path UserFile(const std::string& folder) const {
    return installation_ / "users" / folder / "AsmWizard.par";
  }

  // Declared before installation_, whose initializer uses it: members are initialized in the order
  // of their declaration.
  test::TempDir dir_;
  const std::filesystem::path installation_ = dir_ / "installation";
};

TEST_F(ParameterFileTest, SavedFileOfAUserWithBlanksLoadsBack) {
  WizardSettings saved;
  {
    // This wizard lives only to the end of the block, so the second one below can know these
    // settings from the file alone.
    LocalWizard wizard(installation_, "1000");
    Load(wizard, "Jane Doe");
    EXPECT_EQ(ParameterFilePath(wizard.ctx), "U:\\Jane_Doe\\AsmWizard.par");
    // The second pattern holds an equals sign itself: the line FILTER=PART=1 must be split at the
    // first one only.
    wizard.ctx.Settings.filterPatterns = {"^AB", "PART=1"};
    wizard.ctx.Settings.namingMode = NamingMode::Replace;
    wizard.ctx.Settings.replaceText = "OLD NAME";
    wizard.ctx.Settings.newRootDirectory = "C:\\New Root\\";
    wizard.ctx.Settings.fieldsToRead = {"DESCRIPTION"};
    SaveSettings(wizard.ctx);
    saved = wizard.ctx.Settings;
  }
  const std::string bytes = ReadBytes(UserFile("Jane_Doe"));
  // 12 characters for the first line with its CR LF, 15 for the second, and 5 of the third, which
  // shows that the next line is a FILTER line or one of its relatives.
  EXPECT_EQ(bytes.substr(0, 32), "FILTER=^AB\r\nFILTER=PART=1\r\nFILTE");
  EXPECT_EQ(bytes.substr(bytes.size() - 25), "FIELDTOREAD=DESCRIPTION\r\n");

  LocalWizard again(installation_, "1000");
  Load(again, "Jane Doe");
  saved.filterPatterns.push_back("");  // the box's text ends with a line end
  EXPECT_EQ(again.ctx.Settings, saved);
  EXPECT_EQ(again.ctx.form.FilterEditBox.Text(), "^AB\r\nPART=1\r\n");
}

TEST_F(ParameterFileTest, NotANumberKeepsTheSettingAndTheRestLoads) {
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the wizard reads it.
  std::ofstream(UserFile("designer"), std::ios::binary)
      << "; written by hand\r\nFILTERMATCH=two\r\nGLOBALPREFIX=2\r\nglobalprefix=3\r\n";
  LocalWizard wizard(installation_, "1000");
  Load(wizard, "designer");
  // FILTERMATCH=two leaves the default. GLOBALPREFIX=2 is still applied after it, and the
  // lower-case key is not recognized: as the later line it would otherwise win.
  EXPECT_EQ(wizard.ctx.Settings.filterMatch, FilterMatch::RemoveMatching);
  EXPECT_EQ(wizard.ctx.Settings.namingMode, NamingMode::Prefix);
}

// The old file is longer than the new text: a save that wrote over it in
// place, or left the new text beside it, shows.
TEST_F(ParameterFileTest, ASaveReplacesTheOldFileWholeAndLeavesNothingBeside) {
  std::ofstream(UserFile("designer"), std::ios::binary)
      << "; " << std::string(2000, '-') << "\r\nGLOBALPREFIXTEXT=_old\r\nFIELDTOREAD=MATERIAL\r\n";
  LocalWizard wizard(installation_, "1000");
  Load(wizard, "designer");
  wizard.ctx.Settings.filterPatterns = {"^AB"};
  wizard.ctx.Settings.affixText = "_new";
  wizard.ctx.Settings.newRootDirectory = "C:\\New Root\\";
  wizard.ctx.Settings.fieldsToRead = {"DESCRIPTION"};
  SaveSettings(wizard.ctx);

  // The file is written anew from the settings: the old comment line is gone, and settings the
  // test did not touch appear with their default numbers.
  EXPECT_EQ(ReadBytes(UserFile("designer")),
            "FILTER=^AB\r\n"
            "FILTERMATCH=1\r\n"
            "GLOBALPREFIX=1\r\n"
            "GLOBALPREFIXTEXT=_new\r\n"
            "GLOBALREPLACETEXT=\r\n"
            "GLOBALREPLACEWITHTEXT=\r\n"
            "GLOBALUSEDBFILTER=0\r\n"
            "GLOBALUSEDBFILTERFIELD=\r\n"
            "GLOBALUSEDBFILTERFIELDVALUE=\r\n"
            "GLOBALCOPYCOMPLETE=2\r\n"
            "GLOBALOPENASSEMBLY=1\r\n"
            "GLOBALFLATSTRUCTURE=0\r\n"
            "GLOBALUSELOCALCHECKEDOUT=0\r\n"
            "CREATEINNEWDIRECTORY=1\r\n"
            "STARTDIRROOT=C:\\New Root\\\r\n"
            "FIELDTOREAD=DESCRIPTION\r\n");
  EXPECT_EQ(FolderNames(UserFile("designer").parent_path()), std::vector<std::string>{"AsmWizard.par"});
}

// A save that fails while it writes the new text, or while it puts it in
// the old file's place, leaves the old file as it was and nothing beside it.
TEST_F(ParameterFileTest, AFailedSaveLeavesTheOldFileAndNoSibling) {
  const std::string old = "GLOBALPREFIXTEXT=_old\r\n";
  struct Case {
    const char* what;
    // Builds the failing services around the wizard's own. They are in place during Load too, but
    // override a single write operation each, so the old file is read as usual.
    std::function<std::unique_ptr<FileServices>(FileServices&)> wrap;
    const char* reason;
  };
  const Case cases[] = {
      {"the disk fills up", [](FileServices& inner) { return std::make_unique<FailingWrites>(inner); },
       "No space left"},
      {"the old file is held", [](FileServices& inner) { return std::make_unique<FailingReplace>(inner); },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening truncates the file, so both rounds start from the same old text whatever the round
    // before left.
    std::ofstream(UserFile("designer"), std::ios::binary) << old;

    LocalWizard wizard(installation_, "1000", {.files = c.wrap});
    Load(wizard, "designer");
    wizard.ctx.Settings.affixText = "_new";
    try {
      SaveSettings(wizard.ctx);
      // Unlike FAIL, this does not leave the test, so the checks of the file below still run after
      // a save that wrongly succeeded.
      ADD_FAILURE() << "the save reported success";
    } catch (const FileError& error) {
      // The message must name the parameter file itself as well as the cause, whichever step
      // failed.
      EXPECT_NE(std::string(error.what()).find("U:\\designer\\AsmWizard.par"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes(UserFile("designer")), old);
    EXPECT_EQ(FolderNames(UserFile("designer").parent_path()), std::vector<std::string>{"AsmWizard.par"});
  }
}

TEST_F(ParameterFileTest, MissingUserFolderFailsAndCreatesNothing) {
  LocalWizard wizard(installation_, "1000");
  // Loading without a folder raises no error; only the save needs the folder, and it must not
  // create it.
  Load(wizard, "Nobody Here");
  try {
    SaveSettings(wizard.ctx);
    FAIL() << "the save reported success";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("U:\\Nobody_Here"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(installation_ / "users" / "Nobody_Here"));
}

TEST_F(ParameterFileTest, ReadOnlyFileIsNotReplaced) {
  const std::string old = "FILTERMATCH=2\r\n";
  std::ofstream(UserFile("designer"), std::ios::binary) << old;
  LocalWizard wizard(installation_, "1000");
  Load(wizard, "designer");
  // Set after Load and through the wizard's services, since the save looks at the attribute there.
  // The old text is a single line, so a full save of even unchanged settings would show in the
  // bytes.
  wizard.platform.Files().SetAttributes(ParameterFilePath(wizard.ctx), FileAttribute::ReadOnly);
  EXPECT_THROW(SaveSettings(wizard.ctx), FileError);
  EXPECT_EQ(ReadBytes(UserFile("designer")), old);
}

// A value with a line break would end its line and start a setting of its
// own ("STARTDIRROOT=C:\NEW" and then "FILTER=.*"): nothing is written.
TEST_F(ParameterFileTest, AValueWithALineBreakIsRefusedAndTheFileStaysAsItWas) {
  const std::string old = "FILTERMATCH=2\r\n";
  std::ofstream(UserFile("designer"), std::ios::binary) << old;
  struct Case {
    std::function<void(WizardSettings&)> set;
    const char* key;
  };
  // The cases cover CR LF, a lone LF and a lone CR, in single values as well as in the two lists.
  const Case cases[] = {
      {[](WizardSettings& s) { s.newRootDirectory = "C:\\NEW\r\nFILTER=.*\\"; }, "STARTDIRROOT"},
      {[](WizardSettings& s) { s.affixText = "_B\nGLOBALPREFIX=3"; }, "GLOBALPREFIXTEXT"},
      {[](WizardSettings& s) { s.databaseFilterValue = "x\r"; }, "GLOBALUSEDBFILTERFIELDVALUE"},
      {[](WizardSettings& s) {
         // Only the second pattern holds the break, so checking just the first item of a list
         // would not pass.
         s.filterPatterns = {"^A", "^B\rC"};
       },
       "FILTER"},
      {[](WizardSettings& s) { s.fieldsToRead = {"DESCRIPTION\r\nSTARTDIRROOT=D:\\"}; }, "FIELDTOREAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LocalWizard wizard(installation_, "1000");
    Load(wizard, "designer");
    c.set(wizard.ctx.Settings);
    try {
      SaveSettings(wizard.ctx);
      FAIL() << "the save reported success";
    } catch (const FileError& error) {
      // The whole message is compared: it names the key under which the value would have been
      // written.
      EXPECT_EQ(std::string(error.what()),
                std::string("The parameters were not saved: the value of ") + c.key + " holds a line break (CR or LF)");
    }
    EXPECT_EQ(ReadBytes(UserFile("designer")), old);
  }
}

// The parameter file is in the installation's code page (Windows-1252 by
// default): what it holds is saved and loaded exactly, and a value it cannot
// hold is refused by name, with the file left as it was.
TEST_F(ParameterFileTest, ValuesAreSavedInTheCodePageOrRefusedByName) {
  {
    LocalWizard wizard(installation_, "1000");
    Load(wizard, "designer");
    wizard.ctx.Settings.affixText = "_\u20ac \u2013 \u2122 \u00e4";
    SaveSettings(wizard.ctx);
  }
  const std::string old = ReadBytes(UserFile("designer"));
  // Each of the four characters takes one byte in Windows-1252: U+20AC is 80, U+2013 is 96, U+2122
  // is 99 and U+00E4 is E4, where UTF-8 would take two or three.
  EXPECT_NE(old.find("GLOBALPREFIXTEXT=_\x80 \x96 \x99 \xe4\r\n"), std::string::npos) << old;

  LocalWizard wizard(installation_, "1000");
  Load(wizard, "designer");
  EXPECT_EQ(wizard.ctx.Settings.affixText, "_\u20ac \u2013 \u2122 \u00e4");
  // The affix loaded above fits the code page, so this capital omega is the only reason for the
  // save to fail.
  wizard.ctx.Settings.newRootDirectory = "C:\\220 \u03a9\\";
  try {
    SaveSettings(wizard.ctx);
    FAIL() << "the save reported success";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("The parameters were not saved to U:\\designer\\AsmWizard.par: "),
              std::string::npos)
        << error.what();
    // The message quotes the whole line and gives the code point as well as the character, so the
    // user can find the value to change.
    EXPECT_NE(std::string(error.what())
                  .find("the line \"STARTDIRROOT=C:\\220 \u03a9\\\" holds U+03A9 '\u03a9', which the code page "
                        "Windows-1252 cannot hold"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(ReadBytes(UserFile("designer")), old);
}

}  // namespace
}  // namespace velmora
