// The document-file decoder: any bytes either decode or are refused with
// DocumentFileError; what decodes encodes back to the same document, and a
// reference replacement inside whatever layout the file has keeps the payload
// and changes exactly the matching references.
#include <optional>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "cad/DocumentFile.h"
#include "cad/DocumentLayout.h"
#include "text/UpperCaseKey.h"

namespace {

using namespace velmora;
using namespace velmora::cad;
namespace fsys = std::filesystem;

std::uint64_t Number(std::string_view bytes, std::uint64_t at, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i)
    value |= std::uint64_t{static_cast<unsigned char>(bytes[at + static_cast<std::uint64_t>(i)])} << (8 * i);
  return value;
}

// The bytes with the checksums of both slots and of the tables they point at
// made right, so that the fuzzer reaches the table decoder and the layouts
// that only a damaged or foreign writer would make.
std::string Sealed(std::string bytes) {
  if (bytes.size() < layout::HeaderSize) return bytes;
  for (const std::uint64_t at : layout::SlotOffsets) {
    layout::TableSlot slot{Number(bytes, at, 8), Number(bytes, at + 8, 8), Number(bytes, at + 16, 8),
                           static_cast<std::uint32_t>(Number(bytes, at + 24, 4))};
    if (slot.offset <= bytes.size() && slot.length <= bytes.size() - slot.offset)
      slot.tableCrc = layout::Crc32(std::string_view(bytes).substr(slot.offset, slot.length));
    bytes.replace(at, layout::SlotSize, layout::EncodeSlot(slot));
  }
  return bytes;
}

std::optional<DocumentFile> Decode(const fsys::path& file) {
  try {
    return ReadDocumentFile(file);
  } catch (const DocumentFileError&) {
    return std::nullopt;
  }
}

bool Same(const DocumentFile& a, const DocumentFile& b) {
  return a.payload == b.payload && a.references == b.references;
}

// Replaces oldPath by newPath in file and checks the outcome against document,
// which becomes the expected document afterwards. False when the replacement
// was refused; the file must then be as it was.
bool CheckReplacement(const fsys::path& file, DocumentFile& document, const std::string& oldPath,
                      const std::string& newPath) {
  DocumentFile expected = document;
  std::size_t matches = 0;
  for (Reference& reference : expected.references) {
    if (!EqualsIgnoreCase(reference.path, oldPath)) continue;
    reference.path = newPath;
    ++matches;
  }
  std::size_t changed = 0;
  bool refused = false;
  try {
    changed = ReplaceReferences(file, oldPath, newPath);
  } catch (const DocumentFileError&) {
    refused = true;
  }
  const std::optional<DocumentFile> after = Decode(file);
  fuzz::Check(after.has_value(), "a document stays a document after ReplaceReferences");
  if (refused) {
    fuzz::Check(Same(*after, document), "a refused ReplaceReferences leaves the document as it was");
    return false;
  }
  fuzz::Check(changed == matches, "ReplaceReferences counts the matching references");
  fuzz::Check(Same(*after, expected), "ReplaceReferences keeps the payload and changes exactly the matches");
  document = expected;
  return true;
}

void CheckDocument(std::string_view bytes) {
  const fsys::path file = fuzz::WriteScratchFile("document", bytes);
  std::optional<DocumentFile> decoded = Decode(file);
  fuzz::Check(IsDocumentFile(file) == decoded.has_value(), "IsDocumentFile agrees with ReadDocumentFile");
  if (!decoded) return;
  fuzz::Check(ReadReferences(file) == decoded->references, "ReadReferences reads the table ReadDocumentFile reads");

  const fsys::path copy = fuzz::ScratchFolder() / "copy";
  WriteDocumentFile(copy, *decoded);
  const std::optional<DocumentFile> again = Decode(copy);
  fuzz::Check(again.has_value() && Same(*again, *decoded), "a written document reads back as it was");

  if (decoded->references.empty()) return;
  // A new path shorter or longer than the old one, so the new table lands in
  // the gap after the payload as well as after the table in force.
  const std::string oldPath = decoded->references[bytes.size() % decoded->references.size()].path;
  const std::string newPath =
      oldPath.substr(0, oldPath.size() / 2) + std::string(static_cast<unsigned char>(bytes.back()) % 97, 'N');
  // A second replacement writes the other slot of the header.
  if (CheckReplacement(file, *decoded, oldPath, newPath)) CheckReplacement(file, *decoded, newPath, oldPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  CheckDocument(bytes);
  const std::string sealed = Sealed(std::string(bytes));
  if (sealed != bytes) CheckDocument(sealed);
  return 0;
}
