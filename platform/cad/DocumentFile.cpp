#include "cad/DocumentFile.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>

#include "cad/DocumentLayout.h"
#include "cad/RandomAccessFile.h"
#include "fs/SiblingFile.h"
#include "text/UpperCaseKey.h"

namespace velmora::cad {
namespace {

namespace fsys = std::filesystem;

// The largest file whose table is found by reading it whole.
constexpr std::uint64_t kReadWhole = 64 * 1024;

// The write bits are the file's read-only attribute; they bind even where the
// process could write anyway.
[[noreturn]] void RefuseReadOnly(const fsys::path& file) {
  throw DocumentFileError(fmt::format("Cannot write {}: the file is read-only", file.string()));
}

// The permissions of the file a whole-file write replaces, which the new file
// keeps; a new document gets owner read and write, read for the others.
std::optional<fsys::perms> PermissionsToKeep(const fsys::path& file) {
  std::error_code error;
  const fsys::file_status status = fsys::status(file, error);
  if (error || !fsys::exists(status)) return std::nullopt;
  if (!fsys::is_regular_file(status))
    throw DocumentFileError(fmt::format("Cannot write {}: it is not a regular file", file.string()));
  if ((status.permissions() & fsys::perms::owner_write) == fsys::perms::none) RefuseReadOnly(file);
  return status.permissions();
}

[[noreturn]] void NotADocument(const fsys::path& file, const layout::LayoutError& error) {
  throw DocumentFileError(fmt::format("{} is not a document of the CAD application: {}", file.string(), error.what()));
}

// The header and the reference table in force, read without touching the payload.
struct TableInForce {
  layout::Header header;
  int slot = 0;
  std::vector<Reference> references;
};

TableInForce ReadTableInForce(const fsys::path& file, const RandomAccessFile& input) {
  try {
    const std::uint64_t size = input.Opened().size;
    // A small file is read whole, header and table with one read: the plan
    // reads every source document's table.
    const std::string start = input.ReadAt(0, size <= kReadWhole ? size : std::min(size, layout::HeaderSize));
    TableInForce table;
    table.header = layout::DecodeHeader(std::string_view(start).substr(0, layout::HeaderSize), size);
    table.slot = layout::ActiveSlot(table.header, size);
    const layout::TableSlot& slot = table.header.slots[static_cast<std::size_t>(table.slot)];
    const std::string bytes = slot.offset + slot.length <= start.size() ? start.substr(slot.offset, slot.length)
                                                                        : input.ReadAt(slot.offset, slot.length);
    if (layout::Crc32(bytes) != slot.tableCrc) throw layout::LayoutError("its reference table is damaged");
    table.references = layout::DecodeTable(bytes);
    return table;
  } catch (const layout::LayoutError& error) {
    NotADocument(file, error);
  }
}

// The bytes of a reference table to be written to file; one the layout
// cannot hold refuses the write.
std::string EncodedTable(const fsys::path& file, const std::vector<Reference>& references) {
  try {
    return layout::EncodeTable(references);
  } catch (const layout::LayoutError& error) {
    throw DocumentFileError(fmt::format("Cannot write {}: {}", file.string(), error.what()));
  }
}

}  // namespace

bool IsDocumentFile(const fsys::path& file) {
  try {
    RandomAccessFile input(file, RandomAccessFile::Mode::Read);
    ReadTableInForce(file, input);
    return true;
  } catch (...) {
    return false;
  }
}

DocumentFile ReadDocumentFile(const fsys::path& file) { return HeldDocumentFile(file).Content(); }

std::vector<Reference> ReadReferences(const fsys::path& file) {
  RandomAccessFile input(file, RandomAccessFile::Mode::Read);
  return ReadTableInForce(file, input).references;
}

void WriteDocumentFile(const fsys::path& file, const DocumentFile& document) {
  const std::string table = EncodedTable(file, document.references);
  layout::Header header;
  header.payloadLength = document.payload.size();
  header.slots[0] = {1, header.PayloadEnd(), table.size(), layout::Crc32(table)};

  const std::optional<fsys::perms> permissions = PermissionsToKeep(file);
  try {
    fs::SiblingFile output(file);
    if (permissions) output.SetPermissions(*permissions);
    output.Write(layout::EncodeHeader(header));
    output.Write(document.payload);
    output.Write(table);
    output.Commit();
  } catch (const std::system_error& error) {
    throw DocumentFileError(fmt::format("Cannot write {}: {}", file.string(), error.code().message()));
  }
}

std::size_t ReplaceReferences(const fsys::path& file, std::string_view oldPath, std::string_view newPath) {
  RandomAccessFile io(file, RandomAccessFile::Mode::ReadWrite);
  TableInForce table = ReadTableInForce(file, io);
  std::size_t changed = 0;
  for (Reference& reference : table.references) {
    if (!EqualsIgnoreCase(reference.path, oldPath)) continue;
    reference.path = newPath;
    ++changed;
  }
  if (changed == 0) return 0;

  const std::string bytes = EncodedTable(file, table.references);
  // The new table goes where neither the payload nor the table in force lies:
  // into the gap after the payload when it fits, else after the table in force.
  const layout::TableSlot& current = table.header.slots[static_cast<std::size_t>(table.slot)];
  // No slot can follow the last sequence number: the new one would not be in
  // force, and the truncation could cut away the table that still is.
  if (current.sequence == std::numeric_limits<std::uint64_t>::max())
    throw DocumentFileError(
        fmt::format("Cannot write {}: its reference table has been replaced too often", file.string()));
  const std::uint64_t payloadEnd = table.header.PayloadEnd();
  const std::uint64_t offset =
      payloadEnd + bytes.size() <= current.offset ? payloadEnd : current.offset + current.length;
  io.WriteAt(offset, bytes);
  // Only now does the other slot point at the new table: until this write is
  // whole, the table in force stays the old one.
  const int next = 1 - table.slot;
  io.WriteAt(layout::SlotOffsets[static_cast<std::size_t>(next)],
             layout::EncodeSlot({current.sequence + 1, offset, bytes.size(), layout::Crc32(bytes)}));
  // A table written after the one in force ends the file already.
  if (io.Opened().size > offset + bytes.size()) io.Truncate(offset + bytes.size());
  return changed;
}

HeldDocumentFile::HeldDocumentFile(const fsys::path& file)
    : file_(file), held_(std::make_unique<RandomAccessFile>(file, RandomAccessFile::Mode::Read)) {
  TableInForce table = ReadTableInForce(file_, *held_);
  payloadLength_ = table.header.payloadLength;
  references_ = std::move(table.references);
}

HeldDocumentFile::~HeldDocumentFile() = default;

DocumentFile HeldDocumentFile::Content() const {
  // The payload is read from the file as it was opened; a writer that changed
  // that file in place since may have changed the payload too.
  const FileVersion now = held_->Current();
  if (now.size != held_->Opened().size || now.modified != held_->Opened().modified)
    throw DocumentFileError(
        fmt::format("Cannot read {}: the file was changed by another program since it was opened", file_.string()));
  return {held_->ReadAt(layout::PayloadOffset, payloadLength_), references_};
}

void HeldDocumentFile::Save(const std::optional<fsys::path>& target) {
  const fsys::path& written = target ? *target : file_;
  if (VersionAt(written) == held_->Opened()) {
    if ((held_->Opened().mode & S_IWUSR) == 0) RefuseReadOnly(file_);
    return;
  }
  // The file written holds the same payload and table: only the file held
  // changes.
  WriteDocumentFile(written, Content());
  held_ = std::make_unique<RandomAccessFile>(file_, RandomAccessFile::Mode::Read);
}

}  // namespace velmora::cad
