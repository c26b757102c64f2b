// Files that are not documents, and replacements cut short at each step.
#include <gtest/gtest.h>

#include "DocumentBytes.h"
#include "TempDir.h"
#include "cad/DocumentFile.h"

namespace velmora::cad {
namespace {

namespace fsys = std::filesystem;
using test::Bytes;
using test::PutBytes;
using namespace std::string_literals;

constexpr std::size_t PayloadOffset = 96;
constexpr std::size_t SlotArea = 32;  // two slots of 32 bytes each

std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}

const DocumentFile Sample{"payload \x00\xff bytes"s,
                          {{ReferenceKind::Component, "C:\\A\\p.sldprt", 1, "Default"},
                           {ReferenceKind::DrawingView, "C:\\A\\q.sldasm", 0, ""}}};

struct DamageCase {
  const char* name;
  std::function<std::string(std::string)> damage;
  const char* reason;
};

TEST(CadDocumentFile, FilesThatAreNoDocumentsAreRefusedByName) {
  const DamageCase cases[] = {
      {"empty file", [](std::string) { return std::string(); }, "signature"},
      {"text file", [](std::string) { return std::string("ID=12\r\nNAME=bolt\r\n"); }, "signature"},
      {"wrong magic",
       [](std::string b) {
         b[0] = 'X';
         return b;
       },
       "signature"},
      {"header cut short", [](std::string b) { return b.substr(0, 60); }, "truncated"},
      {"payload cut short", [](std::string b) { return b.substr(0, PayloadOffset + 5); }, "truncated"},
      {"table cut short", [](std::string b) { return b.substr(0, b.size() - 3); }, "outside the file"},
      {"table damaged",
       [](std::string b) {
         b.back() ^= 0x20;
         return b;
       },
       "damaged"},
      {"newer format version",
       [](std::string b) {
         b[8] = 2;
         return b;
       },
       "version 2"},
      {"no slot in force", [](std::string b) { return b.replace(SlotArea, 64, 64, '\0'); }, "no reference table"},
  };
  test::TempDir dir;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fsys::path file = dir / "damaged part.sldprt";
    WriteDocumentFile(file, Sample);
    PutBytes(file, c.damage(Bytes(file)));
    const std::string damaged = Bytes(file);

    EXPECT_FALSE(IsDocumentFile(file));
    test::ExpectDocumentFileError([&] { ReadReferences(file); }, file, c.reason);
    test::ExpectDocumentFileError([&] { ReadDocumentFile(file); }, file, c.reason);
    test::ExpectDocumentFileError([&] { ReplaceReferences(file, "C:\\A\\p.sldprt", "C:\\B\\p.sldprt"); }, file,
                                  c.reason);
    EXPECT_EQ(Bytes(file), damaged);
  }
}

TEST(CadDocumentFile, MissingFilesAndFoldersAreNoDocuments) {
  test::TempDir dir;
  for (const fsys::path& file : {dir / "missing.sldprt", dir.path()}) {
    SCOPED_TRACE(file.string());
    EXPECT_FALSE(IsDocumentFile(file));
    test::ExpectDocumentFileError([&] { ReadReferences(file); }, file, "");
    test::ExpectDocumentFileError([&] { ReplaceReferences(file, "a", "b"); }, file, "");
  }
}

// A replacement writes the new table, then the other header slot. A crash
// before the slot is whole must leave the old table in force, and the next
// replacement must work on such a file.
TEST(CadDocumentReplace, CutShortLeavesTheOldTableInForce) {
  test::TempDir dir;
  const fsys::path file = dir / "asm.sldasm";
  DocumentFile document{test::EveryByteValue(100000), {{ReferenceKind::Component, "C:\\A\\p.sldprt", 1, ""}}};
  WriteDocumentFile(file, document);

  // Long, longer, short: the new table lands after the table in force, then in
  // the gap after the payload.
  for (const std::string next : {"C:\\A\\p-long-long.sldprt", "C:\\A\\p-even-longer-name.sldprt", "C:\\p.sldprt"}) {
    SCOPED_TRACE(next);
    const std::string before = Bytes(file);
    const std::string old = document.references[0].path;
    ASSERT_EQ(ReplaceReferences(file, old, next), 1u);
    const std::string after = Bytes(file);

    int written = -1;
    for (int slot = 0; slot < 2; ++slot)
      if (after.compare(SlotArea + 32 * slot, 32, before, SlotArea + 32 * slot, 32) != 0) written = slot;
    ASSERT_NE(written, -1);
    const std::size_t slotAt = SlotArea + 32 * static_cast<std::size_t>(written);
    const auto tableAt = static_cast<std::size_t>(LittleEndian(after, slotAt + 8, 8));
    const auto tableLength = static_cast<std::size_t>(LittleEndian(after, slotAt + 16, 8));
    ASSERT_GE(tableAt, PayloadOffset + document.payload.size());

    // The file as it was once the new table was written, before the slot.
    std::string tableWritten = before;
    tableWritten.resize(std::max(before.size(), tableAt + tableLength));
    tableWritten.replace(tableAt, tableLength, after, tableAt, tableLength);
    std::string slotTorn = tableWritten;
    slotTorn.replace(slotAt, 16, after, slotAt, 16);

    for (const std::string& cut : {tableWritten, slotTorn}) {
      PutBytes(file, cut);
      EXPECT_EQ(ReadDocumentFile(file).references, document.references);
      EXPECT_EQ(ReadDocumentFile(file).payload, document.payload);
    }
    // The last cut-short file is where the next step goes on from.
    ASSERT_EQ(ReplaceReferences(file, old, next), 1u);
    document.references[0].path = next;
    EXPECT_EQ(ReadDocumentFile(file).references, document.references);
    EXPECT_EQ(ReadDocumentFile(file).payload, document.payload);
  }
}

}  // namespace
}  // namespace velmora::cad
