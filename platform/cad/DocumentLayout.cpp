/*
 * Converts the header and reference table of a document file to and from bytes, without opening a
 * file itself. Reading runs through DecodeHeader, then ActiveSlot, then DecodeTable on the bytes
 * the chosen slot points at, once the caller has compared their Crc32 with the slot's. Writing
 * starts with EncodeTable, because a slot stores the table's length and checksum. No state is kept
 * between calls, and unusable input ends in a LayoutError.
 */
#include "cad/DocumentLayout.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>

namespace velmora::cad::layout {
namespace {

// Lowest byte first: 0x0102 in 2 bytes becomes 02 01. Higher bits that do not fit are dropped
// silently, so callers check the range.
void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t Get(std::string_view in, std::uint64_t at, int bytes) {
  std::uint64_t value = 0;
  // Without the unsigned char step, a byte of 0x80 or more could be sign-extended and overwrite
  // the higher bytes. Bounds are the caller's to check.
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
  return value;
}

// Reads the table front to back; every read is checked against its end.
class TableReader {
 public:
  explicit TableReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t Number(int bytes) {
    Need(static_cast<std::uint64_t>(bytes));
    const std::uint64_t value = Get(bytes_, at_, bytes);
    at_ += static_cast<std::uint64_t>(bytes);
    return value;
  }
  std::string Text() {
    const std::uint64_t length = Number(4);
    // The length comes from the file, so it is checked before at_ moves; at_ thus never passes the
    // end and Left() cannot wrap.
    Need(length);
    std::string text(bytes_.substr(at_, length));
    at_ += length;
    return text;
  }
  std::uint64_t Left() const { return bytes_.size() - at_; }

 private:
  void Need(std::uint64_t count) const {
    if (count > Left()) throw LayoutError("the reference table ends inside an entry");
  }

  std::string_view bytes_;
  std::uint64_t at_ = 0;
};

// Kind, occurrence and the lengths of two empty texts: 13 bytes.
constexpr std::uint64_t MinimumEntrySize = 1 + 4 + 4 + 4;

std::uint8_t KindCode(ReferenceKind kind) {
  switch (kind) {
    case ReferenceKind::Component: return 1;
    case ReferenceKind::DrawingView: return 2;
    case ReferenceKind::InContext: return 3;
  }
  throw LayoutError(fmt::format("unknown reference kind {}", static_cast<int>(kind)));
}

ReferenceKind KindOfCode(std::uint64_t code) {
  switch (code) {
    case 1: return ReferenceKind::Component;
    case 2: return ReferenceKind::DrawingView;
    case 3: return ReferenceKind::InContext;
  }
  throw LayoutError(fmt::format("the reference table holds the unknown kind {}", code));
}

void PutText(std::string& out, const std::string& text) {
  if (text.size() > 0xFFFFFFFFu) throw LayoutError("a reference text is longer than 4 GiB");
  Put(out, text.size(), 4);
  out += text;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt; feed large tables in pieces.
  while (!bytes.empty()) {
    const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
    bytes.remove_prefix(piece);
  }
  return static_cast<std::uint32_t>(crc);
}

std::string EncodeSlot(const TableSlot& slot) {
  std::string out;
  Put(out, slot.sequence, 8);
  Put(out, slot.offset, 8);
  Put(out, slot.length, 8);
  Put(out, slot.tableCrc, 4);
  // The checksum is computed over the 28 bytes so far, before Put appends to out; DecodeHeader
  // checks the same range.
  Put(out, Crc32(out), 4);
  return out;
}

std::string EncodeHeader(const Header& header) {
  std::string out(Magic);
  Put(out, FormatVersion, 2);
  Put(out, HeaderSize, 2);
  // Fills bytes 12 to 15, so that the payload offset lands at 16, the payload length at 24 and the
  // slots at 32 and 64, where DecodeHeader looks.
  Put(out, 0, 4);
  Put(out, PayloadOffset, 8);
  Put(out, header.payloadLength, 8);
  for (const TableSlot& slot : header.slots) out += EncodeSlot(slot);
  return out;
}

Header DecodeHeader(std::string_view headerBytes, std::uint64_t fileSize) {
  if (headerBytes.size() < Magic.size() || headerBytes.substr(0, Magic.size()) != Magic)
    throw LayoutError("it does not start with the document signature");
  if (headerBytes.size() < HeaderSize) throw LayoutError("the file is truncated inside its header");
  if (const auto version = Get(headerBytes, 8, 2); version != FormatVersion)
    throw LayoutError(fmt::format("its format version {} is not supported", version));
  if (Get(headerBytes, 10, 2) != HeaderSize || Get(headerBytes, 16, 8) != PayloadOffset)
    throw LayoutError("its header layout is not supported");

  Header header;
  header.payloadLength = Get(headerBytes, 24, 8);
  // Comparing with the difference keeps a huge stored length from overflowing a sum, here and
  // later in PayloadEnd().
  if (header.payloadLength > fileSize - PayloadOffset) throw LayoutError("the file is truncated inside its payload");
  for (std::size_t i = 0; i < SlotOffsets.size(); ++i) {
    const std::string_view raw = headerBytes.substr(SlotOffsets[i], SlotSize);
    // A skipped slot keeps sequence 0, which ActiveSlot passes over.
    if (Get(raw, 28, 4) != Crc32(raw.substr(0, 28))) continue;  // never written whole: not in force
    header.slots[i] = {Get(raw, 0, 8), Get(raw, 8, 8), Get(raw, 16, 8), static_cast<std::uint32_t>(Get(raw, 24, 4))};
  }
  return header;
}

int ActiveSlot(const Header& header, std::uint64_t fileSize) {
  int active = -1;
  for (int i = 0; i < 2; ++i) {
    const TableSlot& slot = header.slots[static_cast<std::size_t>(i)];
    if (slot.sequence == 0) continue;
    // Sequences 4 and 5 select slot 1; on a tie slot 0 stays.
    if (active < 0 || slot.sequence > header.slots[static_cast<std::size_t>(active)].sequence) active = i;
  }
  if (active < 0) throw LayoutError("its header points at no reference table");
  const TableSlot& slot = header.slots[static_cast<std::size_t>(active)];
  // The offset is checked against fileSize first, so the subtraction cannot wrap. With a payload
  // of 100 bytes in a file of 250, a table at 196 may be at most 54 long.
  if (slot.offset < header.PayloadEnd() || slot.offset > fileSize || slot.length > fileSize - slot.offset)
    throw LayoutError("its reference table lies outside the file");
  return active;
}

std::string EncodeTable(const std::vector<Reference>& references) {
  if (references.size() > 0xFFFFFFFFu) throw LayoutError("too many references");
  std::string out;
  Put(out, references.size(), 4);
  for (const Reference& reference : references) {
    Put(out, KindCode(reference.kind), 1);
    Put(out, static_cast<std::uint32_t>(reference.occurrence), 4);
    PutText(out, reference.path);
    PutText(out, reference.configuration);
  }
  return out;
}

std::vector<Reference> DecodeTable(std::string_view tableBytes) {
  TableReader reader(tableBytes);
  const std::uint64_t count = reader.Number(4);
  // Refuses a false count before reserve allocates for it: 30 bytes left hold at most 2 entries,
  // so a count of 3 fails.
  if (count > reader.Left() / MinimumEntrySize)
    throw LayoutError("the reference table counts more entries than it holds");
  std::vector<Reference> references;
  references.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    Reference reference;
    reference.kind = KindOfCode(reader.Number(1));
    // Goes through 32 bits unsigned to restore the sign: FF FF FF FF is -1 again.
    reference.occurrence = static_cast<std::int32_t>(static_cast<std::uint32_t>(reader.Number(4)));
    reference.path = reader.Text();
    reference.configuration = reader.Text();
    references.push_back(std::move(reference));
  }
  if (reader.Left() != 0) throw LayoutError("the reference table has bytes after its last entry");
  return references;
}

}  // namespace velmora::cad::layout
