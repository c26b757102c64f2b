/*
 * Checks how CommandChannel sends text commands to the CAD application and reads the answers the
 * host leaves in files. The scripted CAD plays the host: its host function gives the result code
 * and may write an answer file, while its record keeps the commands sent and the messages shown.
 * Answers to GetOption come from vlmreslt.in and those to FetchByUid from vlmquery.in; script
 * lines go out through vlmscrpt.out. An answer file outlasts the command that wrote it, so a
 * failed command must not be followed by a read of what is still there.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "HostFolder.h"
#include "ScriptedCad.h"
#include "pdm/CommandChannel.h"

namespace velmora {
namespace {

using test::CadRecord;

// Members are built in the order they are declared: the connector needs cad, and the channel needs
// the connector and the folder, so the channel has to come last.
class CommandChannelTest : public ::testing::Test {
 protected:
  test::HostFolder folder;
  CadRecord cad;
  test::ScriptedCadConnector connector{cad};
  CommandChannel channel{connector, folder.Files()};
};

TEST_F(CommandChannelTest, EmptyCommandCreatesTheApplicationAndSendsNothing) {
  // Building the channel does not attach to the application; the first command does, even an empty
  // one.
  EXPECT_EQ(cad.attachCount, 0);
  channel.SendCommand("");
  EXPECT_EQ(cad.attachCount, 1);
  EXPECT_TRUE(cad.calls.empty());
  EXPECT_TRUE(channel.LastCommandOk());

  channel.SendCommand("GetSelection");
  channel.SendCommand("MinimizeBrowser");
  EXPECT_EQ(cad.attachCount, 1) << "the application object is kept";
  ASSERT_EQ(cad.calls.size(), 2u);
  EXPECT_EQ(cad.calls[0].target, "VELMORA@VelmoraShell");
  EXPECT_EQ(cad.calls[0].defaultValue, 0);
  EXPECT_EQ(cad.calls[0].command, "GetSelection");
}

TEST_F(CommandChannelTest, AnyNonZeroResultIsSuccessAndFailuresAreShownOnlyWhenAsked) {
  struct Case {
    long result;
    bool showErrors;
    bool ok;
    bool shown;
  };
  // Only zero is a failure, so -1 and 42 count as success like 1. The setting decides whether a
  // failure is shown, not whether it is reported by LastCommandOk.
  const Case cases[] = {
      {1, true, true, false}, {-1, true, true, false},  {42, true, true, false},
      {0, true, false, true}, {0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "result " << c.result << " show " << c.showErrors);
    // The record lives as long as the fixture, so a message from the case before would otherwise
    // be counted again.
    cad.messages.clear();
    cad.host = [&](const std::string&) { return c.result; };
    channel.SetShowCommandErrors(c.showErrors);
    channel.SendCommand("Wait 50");
    EXPECT_EQ(channel.LastCommandOk(), c.ok);
    if (c.shown) {
      EXPECT_EQ(cad.messages, std::vector<std::string>{"Error in command: Wait 50"});
    } else {
      EXPECT_TRUE(cad.messages.empty());
    }
  }
}

TEST_F(CommandChannelTest, AnswerLinesFollowTheFileRules) {
  // The blank line and the line without "=" define no key at all. The empty key therefore finds
  // "no key", from the line that starts with "=", and not the blank line above it.
  folder.Write("vlmreslt.in", "A=1\r\nB=x=y\r\nb=lower\r\n\r\nnoequals\r\nA=2\r\n C= spaced \r\n=no key\r\nE=\r\n");
  struct Case {
    const char* key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"A", "1"},                                                                  // the first matching line wins
      {"B", "x=y"},                                                                // the value runs past further "="
      {"b", "lower"},                                                              // keys keep their case
      {"a", std::nullopt}, {" C", " spaced "},                                     // nothing is trimmed
      {"C", std::nullopt}, {"noequals", std::nullopt}, {"", "no key"}, {"E", ""},  // present but empty is not absent
      {"Z", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(channel.ReadResult(c.key), c.value);
  }
  // Where ReadResult stops at the first match, this collects the value of every matching line in
  // file order.
  EXPECT_EQ(channel.ReadResultValues("A"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(CommandChannelTest, AMissingAnswerFileIsCreatedEmptyAndAnExistingOneIsNeverEmptied) {
  EXPECT_EQ(channel.ReadResultValue("ID", "vlmquery.in"), std::nullopt);
  ASSERT_TRUE(std::filesystem::exists(folder.Path("vlmquery.in")));
  EXPECT_EQ(std::filesystem::file_size(folder.Path("vlmquery.in")), 0u);

  folder.Write("vlmreslt.in", "CHILD=C:\\A.SLDPRT\r\n");
  // The lower-case key does not match CHILD, so nothing is found, and a search without a result
  // must leave the file as it was.
  EXPECT_TRUE(channel.ReadResultValues("child").empty());
  EXPECT_EQ(folder.Read("vlmreslt.in"), "CHILD=C:\\A.SLDPRT\r\n");
}

TEST_F(CommandChannelTest, GetOptionReadsTheAnswerOnlyAfterASuccessfulCommand) {
  // This line stands for the answer to some earlier command. The failing GetOption below must not
  // return it.
  folder.Write("vlmreslt.in", "@OPTION_VALUE=stale\r\n");
  cad.host = [](const std::string&) { return 0L; };
  channel.SetShowCommandErrors(false);
  EXPECT_EQ(channel.GetOption("USER_NAME"), std::nullopt);

  // For any other option the host empties the file and still reports success, which gives an
  // absent value without a failed command.
  cad.host = [&](const std::string& command) {
    folder.Write("vlmreslt.in", command == "GetOption USER_NAME" ? "@OPTION_VALUE=Jane Doe\r\n" : "");
    return 1L;
  };
  EXPECT_EQ(channel.GetOption("USER_NAME"), "Jane Doe");
  EXPECT_EQ(channel.GetOption("PROJECT_ID"), std::nullopt) << "the host wrote no value";
  EXPECT_EQ(cad.Commands(),
            (std::vector<std::string>{"GetOption USER_NAME", "GetOption USER_NAME", "GetOption PROJECT_ID"}));
}

TEST_F(CommandChannelTest, FetchByUidReadsTheFieldLineOfTheQueryFile) {
  cad.host = [&](const std::string&) {
    folder.Write("vlmquery.in", "ID=PUMP-001\r\nFILE_NAME=pump.sldasm\r\n");
    return 1L;
  };
  EXPECT_EQ(channel.FetchByUid("1000", "FILE_NAME"), "pump.sldasm");
  // A field without a line comes back as an empty text here, whereas GetOption tells an absent
  // value apart.
  EXPECT_EQ(channel.FetchByUid("1000", "MATERIAL"), "");
  EXPECT_EQ(channel.FetchByUid("1000", ""), "");

  // The file still holds ID=PUMP-001 from the calls above, so reading it after this failure would
  // return a plausible but outdated value.
  cad.host = [](const std::string&) { return 0L; };
  channel.SetShowCommandErrors(false);
  EXPECT_EQ(channel.FetchByUid("1000", "ID"), "") << "a stale answer is never returned";
  EXPECT_EQ(cad.Commands(), (std::vector<std::string>{"FetchByUid 1000 FILE_NAME", "FetchByUid 1000 MATERIAL",
                                                      "FetchByUid 1000 ", "FetchByUid 1000 ID"}));
}

TEST_F(CommandChannelTest, WithinARunEachFieldOfADocumentIsAskedOnce) {
  // Each answer the host really gives takes the next number, so a repeated number shows a kept
  // answer and a new one shows that the host was asked.
  int answers = 0;
  bool fail = false;
  cad.host = [&](const std::string& command) {
    if (fail) return 0L;
    const std::string field = command.substr(command.rfind(' ') + 1);
    // "FetchByUid " is 11 characters long, so this takes the first four characters of the unique
    // ID: 1000 gives "1000", but 01000 gives "0100".
    folder.Write("vlmquery.in", field + "=" + command.substr(11, 4) + " answer " + std::to_string(++answers) + "\r\n");
    return 1L;
  };
  {
    // Answers are kept while this object lives and dropped when its block ends.
    const CommandChannel::RunAnswers run(channel);
    EXPECT_EQ(channel.FetchByUid("1000", "ID"), "1000 answer 1");
    EXPECT_EQ(channel.FetchByUid("1001", "ID"), "1001 answer 2");
    EXPECT_EQ(channel.FetchByUid("1000", "T"), "1000 answer 3");
    {
      // A nested run shares the answers of the outer one, and its end does not discard them: "1000
      // answer 1" is still returned further down.
      const CommandChannel::RunAnswers inner(channel);
      EXPECT_EQ(channel.FetchByUid("1000", "ID"), "1000 answer 1");
    }
    // Another spelling of a number is another text sent, kept apart.
    EXPECT_EQ(channel.FetchByUid("01000", "ID"), "0100 answer 4");
    EXPECT_EQ(channel.FetchByUid("01000", "ID"), "0100 answer 4");
    EXPECT_EQ(channel.FetchByUid("1000", "ID"), "1000 answer 1");
    // A failure is sent and shown every time and never hides a later answer.
    fail = true;
    // The host fails before it counts, so the next real answer is number 5.
    EXPECT_EQ(channel.FetchByUid("1002", "ID"), "");
    EXPECT_FALSE(channel.LastCommandOk());
    EXPECT_EQ(channel.FetchByUid("1001", "ID"), "1001 answer 2");
    EXPECT_TRUE(channel.LastCommandOk()) << "a kept answer is a command that succeeded";
    EXPECT_EQ(channel.FetchByUid("1002", "ID"), "");
    fail = false;
    EXPECT_EQ(channel.FetchByUid("1002", "ID"), "1002 answer 5");
  }
  EXPECT_EQ(channel.FetchByUid("1000", "ID"), "1000 answer 6") << "a new run asks again";
  // Twelve calls lead to eight commands. The four that were not sent are the repeats of 1000 ID
  // (twice), 01000 ID and 1001 ID.
  EXPECT_EQ(cad.Commands(), (std::vector<std::string>{"FetchByUid 1000 ID", "FetchByUid 1001 ID", "FetchByUid 1000 T",
                                                      "FetchByUid 01000 ID", "FetchByUid 1002 ID", "FetchByUid 1002 ID",
                                                      "FetchByUid 1002 ID", "FetchByUid 1000 ID"}));
  EXPECT_EQ(cad.messages, (std::vector<std::string>(2, "Error in command: FetchByUid 1002 ID")));
}

TEST_F(CommandChannelTest, SetOptionSendsNameAndValue) {
  // The command sent is "Option", not the name of the method, followed by name and value with
  // single blanks between them.
  channel.SetOption("NO_INPUT_SAVE_MODE", "1");
  EXPECT_EQ(cad.Commands(), std::vector<std::string>{"Option NO_INPUT_SAVE_MODE 1"});
}

TEST_F(CommandChannelTest, ScriptLinesAreWrittenOrAppendedWithCrLf) {
  // Write starts the file afresh and Append adds to it, so the last call below leaves a single
  // line. A value is written as it is, even with "=" in it, and an empty one still gets its key
  // and "=".
  channel.WriteScriptLine("@CURRENT_PROJECT", "P-7", TextMode::Write);
  channel.WriteScriptLine("DESCRIPTION", "a=b", TextMode::Append);
  EXPECT_EQ(folder.Read("vlmscrpt.out"), "@CURRENT_PROJECT=P-7\r\nDESCRIPTION=a=b\r\n");
  channel.WriteScriptLine("@CURRENT_PROJECT", "", TextMode::Write);
  EXPECT_EQ(folder.Read("vlmscrpt.out"), "@CURRENT_PROJECT=\r\n");
}

}  // namespace
}  // namespace velmora
