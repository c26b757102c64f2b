/*
 * Writes documents with a payload and a list of references to a temporary folder, reads them back,
 * and replaces reference paths inside an existing file. The replacing tests also compare raw
 * bytes, so they pin where the fixed header and the payload lie as well as what the readers
 * return. Refused writes are checked in pairs: the error names the file, and the bytes or folder
 * entries are what they were before.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DocumentBytes.h"
#include "TempDir.h"
#include "cad/DocumentFile.h"

namespace velmora::cad {
namespace {

namespace fsys = std::filesystem;
using test::Bytes;

Reference Component(std::string path, int occurrence = 1, std::string configuration = "Default") {
  return {ReferenceKind::Component, std::move(path), occurrence, std::move(configuration)};
}

struct RoundTripCase {
  const char* name;
  DocumentFile document;
};

TEST(CadDocumentFile, RoundTripKeepsPayloadAndReferences) {
  std::vector<Reference> many;
  // The kind cycles through 0, 1 and 2, and only kind 0 gets an occurrence and a configuration. So
  // i = 3 gives occurrence 3 with "Config 3", while i = 4 gives 0 and an empty configuration.
  for (int i = 0; i < 2000; ++i)
    many.push_back({static_cast<ReferenceKind>(i % 3), "C:\\Vault\\Parts\\part " + std::to_string(i) + ".sldprt",
                    i % 3 == 0 ? i : 0, i % 3 == 0 ? "Config " + std::to_string(i) : ""});
  const RoundTripCase cases[] = {
      {"every byte value", {test::EveryByteValue(256 * 5 + 3), {Component("C:\\A\\b.sldprt")}}},
      {"empty payload, no references", {"", {}}},
      {"many references", {"x", many}},
      {"single-byte text, negative occurrence, empty configuration",
       {"\r\n\x1a",
        {Component("\\\\server\\share\\caf\xE9.sldprt", -3, ""),
         {ReferenceKind::DrawingView, "C:\\D\\v.SLDASM", 0, ""},
         {ReferenceKind::InContext, "C:\\D\\skeleton.sldprt", 0, ""}}}},
  };
  test::TempDir dir;
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes to the same path, so from the second case on the write also has to replace
    // a document of another size. The space in the name is deliberate test input.
    const fsys::path file = dir / "doc file.sldasm";
    WriteDocumentFile(file, c.document);
    EXPECT_TRUE(IsDocumentFile(file));
    const DocumentFile read = ReadDocumentFile(file);
    EXPECT_EQ(read.payload, c.document.payload);
    EXPECT_EQ(read.references, c.document.references);
    // ReadReferences is a second way to the same table, so it must agree with the full read.
    EXPECT_EQ(ReadReferences(file), c.document.references);
  }
}

TEST(CadDocumentFile, RewriteLeavesNoSiblingAndRefusesReadOnlyFiles) {
  test::TempDir dir;
  const fsys::path file = dir / "a.sldprt";
  WriteDocumentFile(file, {"one", {}});
  // Mode 0640 is set by hand so that the rewrite has to carry it over; a file created afresh with
  // default bits would fail the check below.
  fsys::permissions(file, fsys::perms::owner_read | fsys::perms::owner_write | fsys::perms::group_read);
  WriteDocumentFile(file, {"two", {Component("C:\\x.sldprt")}});
  EXPECT_EQ(ReadDocumentFile(file).payload, "two");
  EXPECT_EQ(fsys::status(file).permissions(),
            fsys::perms::owner_read | fsys::perms::owner_write | fsys::perms::group_read);

  fsys::permissions(file, fsys::perms::owner_read);
  const std::string before = Bytes(file);
  test::ExpectDocumentFileError([&] { WriteDocumentFile(file, {"three", {}}); }, file, "read-only");
  EXPECT_EQ(Bytes(file), before);
  // A temporary file left behind by the good rewrite or by the refused one would raise this count.
  EXPECT_EQ(test::EntryCount(dir.path()), 1);

  const fsys::path nowhere = dir / "no folder" / "b.sldprt";
  test::ExpectDocumentFileError([&] { WriteDocumentFile(nowhere, {"x", {}}); }, nowhere, "");
  EXPECT_EQ(test::EntryCount(dir.path()), 1);
}

TEST(CadDocumentReplace, ChangesOnlyEntriesNamingThePathInAnyCase) {
  test::TempDir dir;
  const fsys::path file = dir / "top.sldasm";
  const std::vector<Reference> references = {
      Component("C:\\Vault\\Bolt.SLDPRT", 1, "M6"),
      Component("c:\\vault\\bolt.sldprt", 2, "M8"),
      Component("C:\\Vault\\Bolt.sldprt.bak", 3),
      Component("C:\\Vault\\Bolt.sldpr", 4),
      Component("C:\\Vault\\Nut.sldprt", 5),
      {ReferenceKind::DrawingView, "C:\\VAULT\\BOLT.SLDPRT", 0, ""},
      {ReferenceKind::InContext, "C:\\Vault\\Bolt.sldprt", 0, ""},
      // Only ASCII letters fold: é and É are different bytes of single-byte text.
      Component("C:\\Vault\\\xC9.sldprt", 6),
  };
  WriteDocumentFile(file, {"payload", references});

  // The four hits are entries 0, 1, 5 and 6: letter case and reference kind do not matter. The
  // ".bak" and ".sldpr" entries stay, because the whole path has to match, neither a prefix nor a
  // part of it.
  EXPECT_EQ(ReplaceReferences(file, "C:\\Vault\\Bolt.sldprt", "D:\\New\\Bolt-2.sldprt"), 4u);
  EXPECT_EQ(ReplaceReferences(file, "C:\\Vault\\\xE9.sldprt", "D:\\x.sldprt"), 0u);

  std::vector<Reference> expected = references;
  // Only the path changes; occurrence, configuration, kind and position in the list are compared
  // with the original values.
  for (int i : {0, 1, 5, 6}) expected[static_cast<std::size_t>(i)].path = "D:\\New\\Bolt-2.sldprt";
  EXPECT_EQ(ReadReferences(file), expected);
  EXPECT_EQ(ReadDocumentFile(file).payload, "payload");
}

TEST(CadDocumentReplace, RewritesNeitherHeaderNorPayloadAndKeepsTheFileSmall) {
  test::TempDir dir;
  const fsys::path file = dir / "big.sldasm";
  const std::string payload = test::EveryByteValue(4 << 20);
  WriteDocumentFile(file, {payload, {Component("C:\\A\\p.sldprt"), Component("C:\\A\\q.sldprt")}});
  const std::string before = Bytes(file);
  const auto inode = test::Inode(file);

  // Growing and shrinking tables move between the gap after the payload and the
  // place after the table in force; neither may reach the payload.
  std::string current = "C:\\A\\p.sldprt";
  // The length of the run of n's goes 0, 97, 194, 291, 88, 185 and so on, so the table grows for
  // some rounds and then shrinks.
  for (int round = 0; round < 16; ++round) {
    const std::string next = "C:\\A\\" + std::string(static_cast<std::size_t>((round * 97) % 300), 'n') + ".sldprt";
    ASSERT_EQ(ReplaceReferences(file, current, next), 1u) << "round " << round;
    current = next;
    const std::string after = Bytes(file);
    // Bytes 32 to 95 lie between the fixed header and the payload and are not compared, since a
    // replacement may change them.
    ASSERT_EQ(after.compare(0, 32, before, 0, 32), 0) << "the fixed header changed in round " << round;
    ASSERT_EQ(after.compare(96, payload.size(), before, 96, payload.size()), 0)
        << "the payload changed in round " << round;
    // The limit allows 1200 bytes beyond header and payload. The n's of all 16 rounds add up to
    // 2640, so a replacement that only ever appended its table would break it.
    ASSERT_LE(after.size(), 96 + payload.size() + 3 * 400) << "the file grows in round " << round;
  }
  EXPECT_EQ(test::Inode(file), inode) << "the file was replaced instead of changed in place";
  EXPECT_EQ(ReadReferences(file), (std::vector<Reference>{Component(current), Component("C:\\A\\q.sldprt")}));
  EXPECT_EQ(ReadDocumentFile(file).payload, payload);
}

TEST(CadDocumentReplace, RefusesReadOnlyFilesAndLeavesThemAlone) {
  test::TempDir dir;
  const fsys::path file = dir / "ro.sldasm";
  WriteDocumentFile(file, {"p", {Component("C:\\A\\p.sldprt")}});
  fsys::permissions(file, fsys::perms::owner_read | fsys::perms::group_read);
  const std::string before = Bytes(file);
  test::ExpectDocumentFileError([&] { ReplaceReferences(file, "C:\\A\\p.sldprt", "C:\\B\\p.sldprt"); }, file,
                                "read-only");
  EXPECT_EQ(Bytes(file), before);
}

}  // namespace
}  // namespace velmora::cad
