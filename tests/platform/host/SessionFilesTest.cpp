/*
 * Checks the bytes the host finds in the script file after each line sent through a
 * CommandChannel. TextMode::Write starts a new document's script and TextMode::Append adds to it,
 * so most tests begin with the former. The file is read back from disk through the vault, not
 * through the channel, which shows any difference between the kept descriptor and the path. The
 * cases between documents are a shorter script, a removed or replaced file and a read-only one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HostInstallation.h"
#include "pdm/CommandChannel.h"

namespace velmora::test {
namespace {

namespace fsys = std::filesystem;
using host::PdmHost;

// The script file is written through a descriptor the session keeps; what
// the host finds in it must be what a fresh write of each line would leave.
class SessionFiles : public ::testing::Test {
 protected:
  void Line(const std::string& key, const std::string& value, TextMode mode) {
    channel.WriteScriptLine(key, value, mode);
  }
  std::string Script() const { return vault.TempFileBytes(hostprotocol::kScriptFile); }

  // The vault must be declared before the channel: members are built in this order, the channel is
  // made from the vault's platform, and it is destroyed first.
  HostInstallation vault;
  CommandChannel channel{vault.Platform().Connector(), vault.Platform().Files()};
};

TEST_F(SessionFiles, TheScriptHoldsExactlyTheLinesWrittenSoFar) {
  Line("@CURRENT_PROJECT", "PUMP STATION", TextMode::Write);
  EXPECT_EQ(Script(), "@CURRENT_PROJECT=PUMP STATION\r\n");
  Line("ID", "SHAFT_B", TextMode::Append);
  Line("DESCRIPTION", "a long description of the first document", TextMode::Append);
  EXPECT_EQ(Script(),
            "@CURRENT_PROJECT=PUMP STATION\r\nID=SHAFT_B\r\nDESCRIPTION=a long description of the first document\r\n");
  // The next document's lines are shorter than the last one's: nothing of
  // those is left behind.
  Line("@CURRENT_PROJECT", "P", TextMode::Write);
  // The old first line alone had 31 bytes and this one has 20, so a file rewritten from its start
  // but not cut to length would still show old text.
  EXPECT_EQ(Script(), "@CURRENT_PROJECT=P\r\n");
  Line("ID", "S", TextMode::Append);
  EXPECT_EQ(Script(), "@CURRENT_PROJECT=P\r\nID=S\r\n");
}

// The kept script is in the code page as any text file: a line it cannot
// hold is refused, naming the character, and the lines before it stay.
TEST_F(SessionFiles, TheKeptScriptIsInTheCodePageAndRefusesWhatItCannotHold) {
  Line("@CURRENT_PROJECT", "Gr\u00f6\u00dfe", TextMode::Write);
  Line("DESCRIPTION", "Relay \u2013 chipKIT\u2122, 5 \u20ac", TextMode::Append);
  // These are Windows-1252 bytes, one per character. The literal is split after \xdf because the
  // following "e" is a hex digit and would be read as part of the escape.
  const std::string written =
      "@CURRENT_PROJECT=Gr\xf6\xdf"
      "e\r\nDESCRIPTION=Relay \x96 chipKIT\x99, 5 \x80\r\n";
  EXPECT_EQ(Script(), written);
  // Write mode matters here because it replaces the script: the line has to be converted before
  // the file is emptied, or a refusal would lose the lines already there.
  for (const TextMode mode : {TextMode::Append, TextMode::Write}) {
    try {
      Line("DESCRIPTION", "220 \u03a9", mode);
      ADD_FAILURE() << "a line with an \u03a9 was written";
    } catch (const FileError& refusal) {
      EXPECT_NE(std::string(refusal.what()).find("\"DESCRIPTION=220 \u03a9\" holds U+03A9 '\u03a9'"), std::string::npos)
          << refusal.what();
    }
    EXPECT_EQ(Script(), written);
  }
}

// On POSIX an open descriptor keeps referring to a file after its name is removed or taken by
// another file. Writing through it unchecked would succeed and leave nothing at the path the host
// reads.
TEST_F(SessionFiles, AScriptRemovedOrReplacedBetweenDocumentsIsWrittenAgain) {
  Line("@CURRENT_PROJECT", "A", TextMode::Write);
  fsys::remove(vault.TempFile(hostprotocol::kScriptFile));
  Line("@CURRENT_PROJECT", "B", TextMode::Write);
  Line("ID", "X", TextMode::Append);
  EXPECT_EQ(Script(), "@CURRENT_PROJECT=B\r\nID=X\r\n");

  vault.WriteTempFile("other", "@CURRENT_PROJECT=OTHER\r\n");
  // The rename puts a different file, with text of its own, under the script's name. The next
  // write must land in that file and replace its text.
  fsys::rename(vault.TempFile("other"), vault.TempFile(hostprotocol::kScriptFile));
  Line("@CURRENT_PROJECT", "C", TextMode::Write);
  EXPECT_EQ(Script(), "@CURRENT_PROJECT=C\r\n");
}

// Permissions are checked when a file is opened, so a descriptor opened earlier could still write.
// The refusal therefore depends on looking at the file again when the next document starts.
TEST_F(SessionFiles, AScriptMadeReadOnlyIsNotWrittenAtTheNextDocument) {
  Line("@CURRENT_PROJECT", "A", TextMode::Write);
  const fsys::path file = vault.TempFile(hostprotocol::kScriptFile);
  fsys::permissions(file, fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write,
                    fsys::perm_options::remove);
  try {
    Line("@CURRENT_PROJECT", "B", TextMode::Write);
    FAIL() << "written: " << Script();
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot write " + file.string() + ": " + file.string() + " is read-only");
  }
  EXPECT_EQ(Script(), "@CURRENT_PROJECT=A\r\n");
  // Giving the owner write permission back is enough: the same channel goes on after the refusal.
  fsys::permissions(file, fsys::perms::owner_write, fsys::perm_options::add);
  Line("@CURRENT_PROJECT", "C", TextMode::Write);
  EXPECT_EQ(Script(), "@CURRENT_PROJECT=C\r\n");
}

// A file other than the script, written through the same Files object, follows the same rules:
// Append adds, and Write leaves the single byte "x" of what were ten.
TEST_F(SessionFiles, OtherFilesOfTheFolderAreWrittenAsEver) {
  const HostPath other = vault.Platform().Files().TempFolder().Join("notes.txt");
  vault.Platform().Files().WriteHostText(other, "one\r\n", TextMode::Write);
  vault.Platform().Files().WriteHostText(other, "two\r\n", TextMode::Append);
  EXPECT_EQ(vault.TempFileBytes("notes.txt"), "one\r\ntwo\r\n");
  vault.Platform().Files().WriteHostText(other, "x", TextMode::Write);
  EXPECT_EQ(vault.TempFileBytes("notes.txt"), "x");
}

}  // namespace
}  // namespace velmora::test
