/*
 * Writes header, payload and reference table in one pass to the final path. The table is encoded
 * first because the header records its size and checksum, and because an encoding failure then
 * leaves the target file untouched.
 */
#include "install/FixtureDocumentWriter.h"

#include <fmt/core.h>

#include <fstream>

#include "cad/DocumentLayout.h"
#include "install/InstallationConfig.h"

namespace velmora::install {

void WriteFixtureDocument(const std::filesystem::path& file, const cad::DocumentFile& document) {
  std::string table;
  try {
    table = cad::layout::EncodeTable(document.references);
  } catch (const cad::layout::LayoutError& error) {
    throw InstallationError(fmt::format("{}: cannot write the document file: {}", file.string(), error.what()));
  }
  cad::layout::Header header;
  header.payloadLength = document.payload.size();
  header.slots[0] = {1, header.PayloadEnd(), table.size(), cad::layout::Crc32(table)};

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << cad::layout::EncodeHeader(header) << document.payload << table;
  // Closed before the test, since buffered bytes may fail to be written only at this flush.
  out.close();
  if (!out) throw InstallationError(fmt::format("{}: cannot write the document file", file.string()));
}

}  // namespace velmora::install
