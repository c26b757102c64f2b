/*
 * Checks how text turns into the bytes of a named code page and back, first on CodePage alone and
 * then through file services that write with one. Tables drive Encode and Decode, each of which is
 * also given a file name to quote in a refusal. A refusal is compared as a fragment of its
 * message, so a case states just the part it is about. The last test looks at the host files to
 * show that a refused write changes nothing there.
 */
#include "fs/CodePage.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "FileServicesFixture.h"
#include "files/FileServices.h"

namespace velmora::fs {
namespace {

// The message of the FileError that call throws; "" when it throws none.
template <typename Call>
std::string Refusal(Call call) {
  // Only a FileError becomes a message. Another exception passes through and fails the test, so a
  // wrong type is not mistaken for a refusal.
  try {
    call();
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

TEST(CodePage, TextGoesIntoTheCodePageAndComesBackExactly) {
  struct Case {
    const char* page;
    std::string text;
    std::string bytes;
  };
  // The euro sign takes three bytes in UTF-8 and the single byte 0x80 in Windows-1252. The byte
  // literals are split before a following "e" or "d" because a hex escape would otherwise take
  // that letter as one more digit.
  const Case cases[] = {
      {"Windows-1252", "Relay \u2013 G5LE, chipKIT\u2122, 5 \u20ac, Gr\u00f6\u00dfe\r\n",
       "Relay \x96 G5LE, chipKIT\x99, 5 \x80, Gr\xf6\xdf"
       "e\r\n"},
      {"windows-1252", "plain ASCII # , ( ) [ ] +", "plain ASCII # , ( ) [ ] +"},
      {"UTF-8", "220 \u03a9 Resistor \u8ef8\u53d7 \u20ac", "220 \u03a9 Resistor \u8ef8\u53d7 \u20ac"},
      {"Windows-1250", "\u0141\u00f3d\u017a",
       "\xa3\xf3"
       "d\x9f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const CodePage page(c.page);
    // The name comes back as it was passed in, so "windows-1252" stays in lower case.
    EXPECT_EQ(page.Name(), c.page);
    EXPECT_EQ(page.Encode(c.text, "f"), c.bytes);
    EXPECT_EQ(page.Decode(c.bytes, "f"), c.text);
  }
  EXPECT_EQ(CodePage().Name(), "Windows-1252");
}

TEST(CodePage, WhatTheCodePageCannotHoldOrReadIsRefusedWithItsNameLineAndFile) {
  struct Case {
    const char* page;
    bool writing;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"Windows-1252", true, "A=1\r\nDESCRIPTION=220 \u03a9 Resistor\r\n",
       "Cannot write F.out: the line \"DESCRIPTION=220 \u03a9 Resistor\" holds U+03A9 '\u03a9', which the code page "
       "Windows-1252 cannot hold"},
      {"Windows-1252", true, "\u8ef8",
       "\"\u8ef8\" holds U+8EF8 '\u8ef8', which the code page Windows-1252 cannot hold"},
      {"Windows-1252", true, "caf\xe9",
       "Cannot write F.out: the line \"caf\\xE9\" holds the byte 0xE9, which is no UTF-8 text"},
      {"UTF-8", true, "ok\n\xc3(", "the line \"\\xC3(\" holds the byte 0xC3, which is no UTF-8 text"},
      // The five bytes that Windows-1252 leaves undefined.
      {"Windows-1252", false, "x\x81",
       "Cannot read F.out: line 1 holds the byte 0x81, which is no character of the code page Windows-1252"},
      {"Windows-1252", false, "\n\n\x9d", "line 3 holds the byte 0x9D"},
      {"UTF-8", false,
       "Gr\xf6\xdf"
       "e",
       "line 1 holds the byte 0xF6, which is no character of the code page UTF-8"},
      {"UTF-8", false, "cut \xe2\x82", "holds the byte 0xE2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CodePage page(c.page);
    const std::string message = Refusal([&] {
      if (c.writing) page.Encode(c.text, "F.out");
      else page.Decode(c.text, "F.out");
    });
    // A text that is accepted gives an empty message, in which no fragment is found, so a missing
    // refusal fails here too.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(CodePage, AnUnknownCodePageOrOneThatWouldReplaceCharactersIsRefused) {
  // The constructor itself refuses these, before there is a text to convert. In iconv, the
  // suffixes //TRANSLIT and //IGNORE ask for characters to be approximated or dropped, which would
  // break the exact round trip.
  for (const char* name : {"", "Windows-9999", "ASCII//TRANSLIT", "WINDOWS-1252//IGNORE", "UTF-16", "EBCDIC-US"})
    EXPECT_THROW(CodePage{name}, std::invalid_argument) << name;
}

TEST_F(LocalFileServicesTest, ATextTheCodePageCannotHoldIsNotWrittenAtAll) {
  const HostPath file = files_.TempFolder().Join("vlmscrpt.out");
  // The fixture makes only the folder of C:, so the folder of vlmscrpt.out is made here before the
  // first write.
  fsys::create_directories(dir_ / "tmp");
  files_.WriteHostText(file, "@CURRENT_PROJECT=P\r\n", TextMode::Write);
  // The whole text has to be converted before the file is touched: the earlier line must still
  // stand alone in it afterwards.
  const std::string message =
      ErrorOf([&] { files_.WriteHostText(file, "DESCRIPTION=220 \u03a9\r\n", TextMode::Append); });
  EXPECT_NE(message.find("U+03A9 '\u03a9'"), std::string::npos) << message;
  EXPECT_NE(message.find(file.Text()), std::string::npos) << message;
  EXPECT_EQ(dir_.Read("tmp/vlmscrpt.out"), "@CURRENT_PROJECT=P\r\n");
  EXPECT_NE(
      ErrorOf([&] { files_.WriteText(R"(C:\AsmWizard.par)", "\u03a9", TextMode::Write); }).find(R"(C:\AsmWizard.par)"),
      std::string::npos);
  // This write was to a new name, and its refusal may not leave even an empty file.
  EXPECT_FALSE(fsys::exists(dir_ / "C" / "AsmWizard.par"));

  // Under UTF-8 every character is written as it is.
  LocalFileServices utf8(DriveMap({{"C:", dir_ / "C"}}), dir_ / "tmp", CodePage("UTF-8"));
  utf8.WriteText(R"(C:\AsmWizard.par)", "NAME=220 \u03a9 \u8ef8\r\n", TextMode::Write);
  EXPECT_EQ(dir_.Read("C/AsmWizard.par"), "NAME=220 \u03a9 \u8ef8\r\n");
  EXPECT_EQ(utf8.ReadTextLines(R"(C:\AsmWizard.par)"), std::vector<std::string>{"NAME=220 \u03a9 \u8ef8"});
}

}  // namespace
}  // namespace velmora::fs
