/*
 * Checks how LoadLocalization fills a FieldNames table from the message files of an installation
 * folder. The language is asked of a scripted CAD host through a CommandChannel: the host writes
 * its answer into the temporary folder, where the channel picks it up. Tests vary that answer and
 * the files present, then look at the loaded names, the messages shown and the state the channel
 * is left in.
 */
#include <gtest/gtest.h>

#include "HostFolder.h"
#include "ScriptedCad.h"
#include "ScriptedUi.h"
#include "pdm/CommandChannel.h"
#include "pdm/FieldNames.h"

namespace velmora {
namespace {

// An installation folder with the main file, two language files and the host
// answering "DATABASE_LOCALIZATION" with language_ (failing when unset).
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    install.Write("velmora.msg", "NAME_DOCUMENT_TABLE\t\"DOCUMENTS\"\r\n");
    install.Write("LANG/ENGLISH/dbfields.msg", "NAME_LANGUAGE\t\"English\"\r\nNAME_DOCUMENT_TABLE\t\"Documents\"\r\n");
    install.Write("LANG/GERMAN/dbfields.msg", "NAME_LANGUAGE\t\"German\"\r\nNAME_DOCUMENT_TABLE\t\"Dokumente\"\r\n");
    // The host reads language_ when a command arrives, not when the fixture is built, so a test
    // can change the answer between two loads. Returning 0 reports the command as failed, and no
    // result file is written then.
    cad.host = [this](const std::string& command) {
      if (command != "GetOption DATABASE_LOCALIZATION" || !language_) return 0L;
      temp.Write("vlmreslt.in", "@OPTION_VALUE=" + *language_ + "\r\n");
      return 1L;
    };
  }

  bool Load(bool reportFailure = true) {
    return LoadLocalization(reportFailure, install.Root(), install.Files(), channel, ui, names);
  }

  // Members are built in this order, and the order matters: connector needs cad, and channel needs
  // both connector and the files of temp.
  test::HostFolder install;
  test::HostFolder temp;
  test::CadRecord cad;
  test::ScriptedCadConnector connector{cad};
  CommandChannel channel{connector, temp.Files()};
  test::ScriptedUi ui;
  FieldNames names;
  // Unset makes the query fail, whereas an empty string is a successful query with an empty
  // answer.
  std::optional<std::string> language_;
};

TEST_F(LocalizationTest, TheOptionChoosesTheLanguageFile) {
  struct Case {
    std::optional<std::string> option;
    const char* language;
  };
  // Only a known number selects its language: 3 is German, while the unknown 7 and the word GERMAN
  // fall back to English. An empty answer or a failed query loads no language file at all, and the
  // load still succeeds.
  const Case cases[] = {{"3", "German"},       {"0", "English"}, {"7", "English"},
                        {"GERMAN", "English"}, {"", ""},         {std::nullopt, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option.value_or("(failing query)"));
    language_ = c.option;
    EXPECT_TRUE(Load());
    // All cases share one names table, so the empty language after "GERMAN" also shows that each
    // load discards the names of the one before.
    EXPECT_EQ(names.Lookup("NAME_LANGUAGE"), c.language);
    EXPECT_EQ(names.Lookup("NAME_DOCUMENT_TABLE"), "DOCUMENTS") << "the main file wins";
  }
  EXPECT_TRUE(cad.messages.empty()) << "the failing query is not reported";
  EXPECT_TRUE(ui.messages.empty());
}

// An extra file is one directly in the installation folder whose name starts with VELMORA_ and
// ends in .MSG, in either case; nothing need stand between the two. Its names add to the main
// file's but do not replace them, so "extra" loses to "DOCUMENTS".
TEST_F(LocalizationTest, ExtraFilesAreMatchedWithoutRegardToCase) {
  language_ = "";
  install.Write("velmora_lower.msg", "NAME_LOWER\t\"lower\"\r\nNAME_DOCUMENT_TABLE\t\"extra\"\r\n");
  install.Write("VELMORA_UPPER.MSG", "NAME_UPPER\t\"upper\"\r\n");
  install.Write("VELMORA_.Msg", "NAME_BARE\t\"bare\"\r\n");
  install.Write("VELMORAX.MSG", "NAME_NO_UNDERSCORE\t\"x\"\r\n");
  install.Write("VELMORA_TEXT.txt", "NAME_TEXT\t\"x\"\r\n");
  install.Write("VELMORA_NOEXT", "NAME_NOEXT\t\"x\"\r\n");
  install.Write("LANG/VELMORA_DEEP.MSG", "NAME_DEEP\t\"x\"\r\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(names.Lookup("NAME_LOWER"), "lower");
  EXPECT_EQ(names.Lookup("NAME_UPPER"), "upper");
  EXPECT_EQ(names.Lookup("NAME_BARE"), "bare");
  // In turn: no underscore after the prefix, another extension, no extension, and a file in a
  // subfolder.
  for (const char* key : {"NAME_NO_UNDERSCORE", "NAME_TEXT", "NAME_NOEXT", "NAME_DEEP"}) {
    EXPECT_FALSE(names.Contains(key)) << key;
  }
  EXPECT_EQ(names.Lookup("NAME_DOCUMENT_TABLE"), "DOCUMENTS");
}

TEST_F(LocalizationTest, AMissingMainFileLoadsNothingAndIsReportedWhenAsked) {
  language_ = "3";
  install.Remove("velmora.msg");
  install.Write("VELMORA_EXTRA.MSG", "NAME_EXTRA\t\"x\"\r\n");
  // Names from an earlier load must vanish even when the new load fails.
  names.Add("NAME_OLD", "from before");

  EXPECT_FALSE(Load(false));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(names.Size(), 0u);

  EXPECT_FALSE(Load(true));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Could not open the localization file"});
  EXPECT_EQ(names.Size(), 0u);
}

// A failed load may leave names behind: the result is false, yet the main file's entries are
// there, so false does not mean an empty table.
TEST_F(LocalizationTest, AMissingLanguageFileKeepsTheMainFileAndSkipsTheExtras) {
  language_ = "2";  // no FRENCH folder
  install.Write("VELMORA_EXTRA.MSG", "NAME_EXTRA\t\"x\"\r\n");
  EXPECT_FALSE(Load());
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Could not open the localization file"});
  EXPECT_EQ(names.Lookup("NAME_DOCUMENT_TABLE"), "DOCUMENTS");
  EXPECT_FALSE(names.Contains("NAME_EXTRA"));
}

TEST_F(LocalizationTest, NoInstallationPathCountsAsAMissingMainFile) {
  language_ = "0";
  EXPECT_FALSE(LoadLocalization(true, HostPath(), install.Files(), channel, ui, names));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Could not open the localization file"});
}

TEST_F(LocalizationTest, LeavesCommandErrorsShownAndTheApplicationCreated) {
  for (bool mainFilePresent : {true, false}) {
    SCOPED_TRACE(mainFilePresent);
    if (!mainFilePresent) install.Remove("velmora.msg");
    // Switched off beforehand, so that finding it on afterwards shows the load itself sets it,
    // with or without a main file.
    channel.SetShowCommandErrors(false);
    Load();
    EXPECT_TRUE(channel.ShowCommandErrors());
    EXPECT_TRUE(channel.LastCommandOk()) << "the closing empty command succeeds";
  }
  EXPECT_EQ(cad.attachCount, 1);
  // The option is queried once per load, even when the main file is missing, and the closing empty
  // command does not appear in this list. Both loads share a single attachment to the application.
  EXPECT_EQ(cad.Commands(),
            (std::vector<std::string>{"GetOption DATABASE_LOCALIZATION", "GetOption DATABASE_LOCALIZATION"}));
}

}  // namespace
}  // namespace velmora
