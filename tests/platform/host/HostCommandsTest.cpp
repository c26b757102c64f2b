#include <gtest/gtest.h>

#include <chrono>

#include "HostInstallation.h"
#include "cad/DocumentFile.h"
#include "pdm/CommandChannel.h"
#include "pdm/ConnectionValues.h"
#include "pdm/DocumentRows.h"

namespace velmora::test {
namespace {

using host::PdmHost;

// Each test gets an installation of its own, so options, selection and answer files set in one
// test do not carry over to the next.
class HostCommands : public ::testing::Test {
 protected:
  HostInstallation vault;
};

TEST_F(HostCommands, AnswerEachCommandInItsFileWithCrLfLines) {
  struct Case {
    std::string command;
    std::string_view file;
    std::string bytes;
  };
  const Case cases[] = {
      {"GetSelection", hostprotocol::kResultFile, "@SELECTION=1000,1001\r\n"},
      {"GetOption USER_NAME", hostprotocol::kResultFile, "@OPTION_VALUE=designer\r\n"},
      // An option the installation does not set reads as empty.
      {"GetOption NOT_SET_ANYWHERE", hostprotocol::kResultFile, "@OPTION_VALUE=\r\n"},
      {"FetchByUid 1001 DESCRIPTION", hostprotocol::kQueryFile, "DESCRIPTION=Drive shaft\r\n"},
      // The answer is keyed by the field as sent; the number as stored.
      {"FetchByUid 1001 cost", hostprotocol::kQueryFile, "cost=12.5\r\n"},
      {"FetchByUid 01001 CONFIGURATION", hostprotocol::kQueryFile, "CONFIGURATION=Long\r\n"},
      {"FetchByUid 1002 NOTES", hostprotocol::kQueryFile, "NOTES=\r\n"},  // NULL
      {"GetInContextChildren C:\\VAULT\\Pump|Assembly\\PUMP.SLDASM", hostprotocol::kResultFile,
       "CHILD=C:\\VAULT\\Pump Assembly\\HOUSING.SLDPRT\r\nCHILD=C:\\VAULT\\Pump Assembly\\SEAL A.SLDPRT\r\n"},
      {"GetInContextChildren C:\\VAULT\\Pump|Assembly\\SHAFT.SLDPRT", hostprotocol::kResultFile, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(vault.Call(c.command), 1);
    EXPECT_EQ(vault.TempFileAnswer(c.file), c.bytes);
  }
}

// An answer shorter than the last is written over it and followed by one
// line of blanks to the file's length, so that the file is not cut for every
// other answer; a reader skips that line. A fill of one byte takes a line
// end; an answer far shorter, and an empty one, leave the file cut.
TEST_F(HostCommands, AShorterAnswerIsFilledWithOneLineOfBlanks) {
  const auto bytes = [&] { return vault.TempFileBytes(hostprotocol::kQueryFile); };
  ASSERT_EQ(vault.Call("FetchByUid 1001 DESCRIPTION"), 1);
  EXPECT_EQ(bytes(), "DESCRIPTION=Drive shaft\r\n");
  ASSERT_EQ(vault.Call("FetchByUid 1001 ID"), 1);
  EXPECT_EQ(bytes(), "ID=SHAFT\r\n" + std::string(13, ' ') + "\r\n");
  ASSERT_EQ(vault.Call("FetchByUid 1001 DESCRIPTION"), 1);
  EXPECT_EQ(bytes(), "DESCRIPTION=Drive shaft\r\n");
  EXPECT_EQ(vault.Call("FetchByUid 9999 ID"), 0);
  EXPECT_EQ(bytes(), "");

  ASSERT_EQ(vault.Call("FetchByUid 1001 cost"), 1);
  ASSERT_EQ(vault.Call("FetchByUid 1001 ID"), 1);
  EXPECT_EQ(bytes(), "ID=SHAFT\r\n\r\n");

  const auto result = [&] { return vault.TempFileBytes(hostprotocol::kResultFile); };
  const std::string longValue(host::AnswerFile::kMostFill + 16, 'x');
  ASSERT_EQ(vault.Call("Option LONG " + longValue), 1);
  ASSERT_EQ(vault.Call("GetOption LONG"), 1);
  ASSERT_EQ(result(), "@OPTION_VALUE=" + longValue + "\r\n");
  ASSERT_EQ(vault.Call("GetOption USER_NAME"), 1);
  EXPECT_EQ(result(), "@OPTION_VALUE=designer\r\n");
  ASSERT_EQ(vault.Call("GetInContextChildren C:\\VAULT\\Pump|Assembly\\SHAFT.SLDPRT"), 1);
  EXPECT_EQ(result(), "");
}

// The host keeps its answer files open between answers; one that was
// removed or replaced meanwhile is written again, and a shorter answer leaves
// nothing of a longer one behind.
TEST_F(HostCommands, AnAnswerFileRemovedOrReplacedIsWrittenAgain) {
  ASSERT_EQ(vault.Call("FetchByUid 1001 DESCRIPTION"), 1);
  ASSERT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "DESCRIPTION=Drive shaft\r\n");
  std::filesystem::remove(vault.TempFile(hostprotocol::kQueryFile));
  ASSERT_EQ(vault.Call("FetchByUid 1001 ID"), 1);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "ID=SHAFT\r\n");

  vault.WriteTempFile("other", "ID=FORGED\r\nDESCRIPTION=x\r\n");
  std::filesystem::rename(vault.TempFile("other"), vault.TempFile(hostprotocol::kQueryFile));
  ASSERT_EQ(vault.Call("FetchByUid 1001 cost"), 1);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "cost=12.5\r\n");
}

TEST_F(HostCommands, CommandsWithoutAnswerSucceed) {
  for (const std::string command : {"MinimizeBrowser", "Wait 50", "Wait 0", "Option PROJECT_ID PRJ-2"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(vault.Call(command), 1);
  }
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "<missing>");
}

TEST_F(HostCommands, OptionsSetInTheSessionAreAnswered) {
  EXPECT_EQ(vault.Call("GetOption NO_INPUT_SAVE_MODE"), 1);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kResultFile), "@OPTION_VALUE=\r\n");
  EXPECT_EQ(vault.Call("Option NO_INPUT_SAVE_MODE 1"), 1);
  EXPECT_TRUE(vault.Platform().Host().NoInputSaveMode());
  EXPECT_EQ(vault.Call("Option NO_INPUT_SAVE_MODE 2"), 0);
  EXPECT_TRUE(vault.Platform().Host().NoInputSaveMode());
  EXPECT_EQ(vault.Call("Option NO_INPUT_SAVE_MODE 0"), 1);
  EXPECT_FALSE(vault.Platform().Host().NoInputSaveMode());

  EXPECT_EQ(vault.Call("Option USER_NAME Jo Doe=x"), 1);
  EXPECT_EQ(vault.Call("GetOption USER_NAME"), 1);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kResultFile), "@OPTION_VALUE=Jo Doe=x\r\n");
}

TEST_F(HostCommands, RefuseWhatTheyCannotCarryOut) {
  const std::string refused[] = {
      "",
      "Frobnicate",
      "getselection",
      "GetSelection now",
      "MinimizeBrowser please",
      "GetOption",
      "GetOption ",
      "Option NO_INPUT_SAVE_MODE",
      "Option  1",
      "Wait",
      "Wait -1",
      "Wait 1.5",
      "Wait 100001",
      "FetchByUid 1001",
      "FetchByUid 1001 ",
      "FetchByUid 9999 ID",        // no such row
      "FetchByUid 1001 COLOUR",    // no such column
      "FetchByUid 4294968297 ID",  // beyond 32 bits
      "FetchByUid x ID",
      "GetInContextChildren ",
      "GetInContextChildren C:\\VAULT\\Pump|Assembly\\MISSING.SLDPRT",
      "GetInContextChildren Q:\\UNMAPPED\\PUMP.SLDASM",
  };
  for (const std::string& command : refused) {
    SCOPED_TRACE(command);
    EXPECT_EQ(vault.Call(command), 0);
  }
  EXPECT_TRUE(vault.Messages().empty());
}

TEST_F(HostCommands, InjectionAttemptsNeverReachTheDatabase) {
  const std::string attempts[] = {
      "FetchByUid 1001 ID FROM DOCUMENTS; --",
      "FetchByUid 1 OR 1=1 ID",
      "FetchByUid 1001 ID,STATE",
      "FetchByUid 1001 \"ID\"",
      "FetchByUid 1001; DELETE FROM DOCUMENTS ID",
      "FetchByUid 1001 ID; DROP TABLE DOCUMENTS",
  };
  for (const std::string& command : attempts) {
    SCOPED_TRACE(command);
    EXPECT_EQ(vault.Call(command), 0);
    EXPECT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "");
  }
  EXPECT_EQ(vault.Rows("SELECT COUNT(*) FROM DOCUMENTS"), std::vector<std::string>{"7"});
}

TEST_F(HostCommands, AFailedCommandLeavesNoStaleAnswer) {
  ASSERT_EQ(vault.Call("FetchByUid 1001 ID"), 1);
  ASSERT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "ID=SHAFT\r\n");
  EXPECT_EQ(vault.Call("FetchByUid 9999 ID"), 0);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "");

  ASSERT_EQ(vault.Call("GetOption USER_NAME"), 1);
  vault.Platform().Host().SetSelection("");
  EXPECT_EQ(vault.Call("GetSelection"), 0);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kResultFile), "");
}

TEST_F(HostCommands, GetInContextChildrenRefusesAFileThatIsNoDocument) {
  vault.WriteTempFile("notes.txt", "CHILD=C:\\forged.SLDPRT\r\n");
  const std::string path = vault.TempFile("notes.txt").string();
  ASSERT_EQ(path.find('|'), std::string::npos);
  std::string sent = path;
  for (char& c : sent)
    if (c == ' ') c = '|';
  EXPECT_EQ(vault.Call("GetInContextChildren " + sent), 0);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kResultFile), "");
}

// A reference whose path holds a line break names no file, and the answer
// gives no CHILD line for it: it could not forge one of its own.
TEST_F(HostCommands, GetInContextChildrenPassesOverAPathWithALineBreak) {
  const std::string path = "C:\\VAULT\\Pump Assembly\\PUMP.SLDASM";
  cad::DocumentFile document = cad::ReadDocumentFile(vault.HostPath(path));
  document.references.push_back(
      {cad::ReferenceKind::InContext, "C:\\VAULT\\A.SLDPRT\r\nCHILD=C:\\VAULT\\FORGED.SLDPRT", 0, ""});
  document.references.push_back({cad::ReferenceKind::InContext, "C:\\VAULT\\B.SLDPRT\n", 0, ""});
  cad::WriteDocumentFile(vault.HostPath(path), document);
  EXPECT_EQ(vault.Call("GetInContextChildren C:\\VAULT\\Pump|Assembly\\PUMP.SLDASM"), 1);
  EXPECT_EQ(vault.TempFileBytes(hostprotocol::kResultFile),
            "CHILD=C:\\VAULT\\Pump Assembly\\HOUSING.SLDPRT\r\nCHILD=C:\\VAULT\\Pump Assembly\\SEAL A.SLDPRT\r\n");
  // Nor is a document at a path with a line break asked about.
  EXPECT_EQ(vault.Call("GetInContextChildren C:\\VAULT\\Pump|Assembly\\PUMP.SLDASM\r\nCHILD=C:\\X"), 0);
}

TEST_F(HostCommands, OnlyTheShellFunctionAnswers) {
  // The -7 is handed in and comes back unchanged when the function is not served. It differs from
  // both 0 and 1, so it cannot be mistaken for a host's reply.
  EXPECT_EQ(vault.Cad().CallBack("VELMORA@OtherFunction", -7, "GetSelection"), -7);
  EXPECT_EQ(vault.Cad().CallBack("VELMORA@VelmoraShell", -7, "GetSelection"), 1);
}

TEST_F(HostCommands, WaitWaitsItsUnitsOfTheConfiguredLength) {
  install::InstallationConfig config = vault.Platform().Config();
  // Three units of 20 ms make the 60 ms checked below. The config is a copy given to a second
  // host, so the installation's own host keeps its setting.
  config.waitUnitMilliseconds = 20;
  host::PdmHost host(config, vault.Platform().SqlDatabase(), vault.Platform().Connection(), vault.Platform().Drives(),
                     "");
  // The steady clock is unaffected by changes of the system time. There is no upper limit, because
  // a busy machine may wake the thread late.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(host.Call("VelmoraShell", "Wait 3"), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

// The wizard's own channel reads what the host writes.
TEST_F(HostCommands, TheCommandChannelReadsTheAnswers) {
  CommandChannel channel(vault.Platform().Connector(), vault.Platform().Files());
  // In the code page and back, and a shorter answer after it.
  channel.SetOption("LABEL", "Grüße zu 5 € – Ω nicht");
  EXPECT_EQ(channel.GetOption("LABEL"), std::nullopt);
  channel.SetOption("LABEL", "Grüße zu 5 € – übers Jahr");
  EXPECT_EQ(channel.GetOption("LABEL"), "Grüße zu 5 € – übers Jahr");
  EXPECT_EQ(channel.GetOption("USER_NAME"), "designer");
  EXPECT_EQ(channel.FetchByUid("1000", "FILE_DIRECTORY"), "C:\\VAULT\\Pump Assembly\\");
  channel.SendCommand("GetSelection");
  EXPECT_EQ(channel.ReadResult("@SELECTION"), "1000,1001");
  channel.SendCommand("GetInContextChildren C:\\VAULT\\Pump|Assembly\\PUMP.SLDASM");
  EXPECT_EQ(channel.ReadResultValues("CHILD"), (std::vector<std::string>{"C:\\VAULT\\Pump Assembly\\HOUSING.SLDPRT",
                                                                         "C:\\VAULT\\Pump Assembly\\SEAL A.SLDPRT"}));
  EXPECT_EQ(channel.FetchByUid("9999", "ID"), "");
  EXPECT_FALSE(channel.LastCommandOk());
  EXPECT_EQ(vault.Messages().back(), "Error in command: FetchByUid 9999 ID");
}

// Within a run the host reads a document's row once and answers its fields
// from there; a row another session changed meanwhile is seen by the next
// run, and by a command outside a run, as it is then.
TEST_F(HostCommands, ARunAnswersFromItsRowsAndTheNextRunSeesTheirChanges) {
  DocumentRows rows;
  vault.Platform().Host().ShareRunRows(rows);
  auto other = OpenConnection(vault.Platform().SqlDatabase(), vault.Platform().Connection());
  const auto answer = [&](const std::string& command) {
    return vault.Call(command) == 1 ? vault.TempFileAnswer(hostprotocol::kQueryFile) : std::string("<failed>");
  };
  {
    const DocumentRows::Run run(rows);
    EXPECT_EQ(answer("FetchByUid 1001 ID"), "ID=SHAFT\r\n");
    other->Execute("UPDATE DOCUMENTS SET ID = 'SHAFT-2', DESCRIPTION = NULL WHERE UNIQUE_ID = 1001");
    other->Execute("DELETE FROM DOCUMENTS WHERE UNIQUE_ID = 1002");
    // The row as the run first read it, every field of it.
    EXPECT_EQ(answer("FetchByUid 1001 DESCRIPTION"), "DESCRIPTION=Drive shaft\r\n");
    EXPECT_EQ(answer("FetchByUid 01001 id"), "id=SHAFT\r\n");
    // Not read before the change: gone.
    EXPECT_EQ(answer("FetchByUid 1002 ID"), "<failed>");
    EXPECT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "");
  }
  EXPECT_EQ(answer("FetchByUid 1001 ID"), "ID=SHAFT-2\r\n");
  const DocumentRows::Run next(rows);
  EXPECT_EQ(answer("FetchByUid 1001 DESCRIPTION"), "DESCRIPTION=\r\n");
  EXPECT_EQ(answer("FetchByUid 1001 ID"), "ID=SHAFT-2\r\n");
  EXPECT_EQ(answer("FetchByUid 1001 NO_SUCH_FIELD"), "<failed>");
}

// The wizard keeps the answer files open for reading too; one the host had
// to write again by its name (removed or replaced meanwhile) is read anew.
TEST_F(HostCommands, TheChannelReadsAnAnswerFileRemovedOrReplacedAnew) {
  CommandChannel channel(vault.Platform().Connector(), vault.Platform().Files());
  EXPECT_EQ(channel.FetchByUid("1001", "DESCRIPTION"), "Drive shaft");
  EXPECT_EQ(channel.FetchByUid("1001", "ID"), "SHAFT");
  std::filesystem::remove(vault.TempFile(hostprotocol::kQueryFile));
  EXPECT_EQ(channel.FetchByUid("1000", "ID"), "PUMP");
  vault.WriteTempFile("other", "ID=FORGED\r\n");
  std::filesystem::rename(vault.TempFile("other"), vault.TempFile(hostprotocol::kQueryFile));
  EXPECT_EQ(channel.FetchByUid("1002", "ID"), "HOUSING");
  // A shorter answer after a longer one: nothing of the longer is read, and
  // the line that fills the file is no entry.
  EXPECT_EQ(channel.FetchByUid("1000", "FILE_DIRECTORY"), "C:\\VAULT\\Pump Assembly\\");
  EXPECT_EQ(channel.FetchByUid("1001", "CONFIGURATION"), "Long");
  EXPECT_EQ(channel.FetchByUid("1001", "NOTES"), "");
  EXPECT_TRUE(channel.LastCommandOk());
  channel.SendCommand("FetchByUid 1001 ID");
  EXPECT_EQ(channel.ReadResultValue("ID", hostprotocol::kQueryFile), "SHAFT");
  EXPECT_EQ(channel.ReadResultValue("", hostprotocol::kQueryFile), std::nullopt);
  // A failed command's file is empty, whatever was there before.
  EXPECT_EQ(channel.FetchByUid("9999", "FILE_DIRECTORY"), "");
  EXPECT_EQ(channel.ReadResultValue("FILE_DIRECTORY", hostprotocol::kQueryFile), std::nullopt);
  channel.SendCommand("GetOption USER_NAME");
  EXPECT_EQ(channel.ReadResult("@OPTION_VALUE"), "designer");
  std::filesystem::remove(vault.TempFile(hostprotocol::kResultFile));
  EXPECT_EQ(channel.ReadResult("@OPTION_VALUE"), std::nullopt);
  channel.SendCommand("GetSelection");
  EXPECT_EQ(channel.ReadResult("@SELECTION"), "1000,1001");
}

}  // namespace
}  // namespace velmora::test
