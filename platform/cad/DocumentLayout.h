#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cad/DocumentFile.h"

// The byte layout of a document file (docs/document-format.md). All numbers
// are little-endian.
namespace velmora::cad::layout {

// Says what is wrong with the bytes; the caller adds the file's name.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view Magic{"VLMCAD\r\n", 8};
inline constexpr std::uint16_t FormatVersion = 1;
inline constexpr std::uint64_t HeaderSize = 96;
inline constexpr std::uint64_t PayloadOffset = HeaderSize;
inline constexpr std::uint64_t SlotSize = 32;
inline constexpr std::array<std::uint64_t, 2> SlotOffsets{32, 64};

// One of the two places in the header that can point at a reference table. The
// slot with the highest sequence number whose own checksum holds is the one in
// force; a replacement writes the other slot, so a torn write leaves the old one.
struct TableSlot {
  std::uint64_t sequence = 0;  // 0: never used
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::uint32_t tableCrc = 0;
};

struct Header {
  std::uint64_t payloadLength = 0;
  std::array<TableSlot, 2> slots;

  std::uint64_t PayloadEnd() const { return PayloadOffset + payloadLength; }
};

std::uint32_t Crc32(std::string_view bytes);

std::string EncodeHeader(const Header& header);
std::string EncodeSlot(const TableSlot& slot);
// headerBytes: the first HeaderSize bytes of the file, or all of a shorter file.
Header DecodeHeader(std::string_view headerBytes, std::uint64_t fileSize);
// The index of the slot in force.
int ActiveSlot(const Header& header, std::uint64_t fileSize);

std::string EncodeTable(const std::vector<Reference>& references);
// tableBytes must have passed the slot's checksum.
std::vector<Reference> DecodeTable(std::string_view tableBytes);

}  // namespace velmora::cad::layout
