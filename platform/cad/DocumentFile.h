#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cad {

// A file that is not a document of the local CAD application, or that cannot be
// read or written. The text names the file.
class DocumentFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ReferenceKind { Component, DrawingView, InContext };

// One entry of a document's reference table. path is a full Windows path.
struct Reference {
  ReferenceKind kind = ReferenceKind::Component;
  std::string path;
  int occurrence = 0;         // occurrence index of a component reference
  std::string configuration;  // configuration of a component reference

  bool operator==(const Reference&) const = default;
};

// A document file: opaque payload bytes, kept byte for byte, and its reference table.
struct DocumentFile {
  std::string payload;
  std::vector<Reference> references;
};

bool IsDocumentFile(const std::filesystem::path& file);
DocumentFile ReadDocumentFile(const std::filesystem::path& file);
// The reference table alone; never reads the payload.
std::vector<Reference> ReadReferences(const std::filesystem::path& file);
// Writes the whole file atomically: a failure leaves the old file as it was. A
// read-only file (no owner write permission) is refused.
void WriteDocumentFile(const std::filesystem::path& file, const DocumentFile& document);
// Points every reference whose path equals oldPath (Windows paths, compared
// without regard to case) at newPath, in place. Costs in proportion to the
// reference table, never to the payload. The writes go in an order that leaves
// the old table in force wherever the process is cut short, but nothing is
// flushed: making the file durable is the caller's. A read-only file is
// refused. Returns the number of references changed (0: the file was not
// written).
std::size_t ReplaceReferences(const std::filesystem::path& file, std::string_view oldPath, std::string_view newPath);

class RandomAccessFile;

// A document file held open, as the application holds the file of an open
// document: its header and reference table are read and checked at once
// (refused as ReadDocumentFile refuses), its payload stays in the file until a
// save needs it.
class HeldDocumentFile {
 public:
  explicit HeldDocumentFile(const std::filesystem::path& file);
  ~HeldDocumentFile();
  HeldDocumentFile(const HeldDocumentFile&) = delete;
  HeldDocumentFile& operator=(const HeldDocumentFile&) = delete;

  // The document as it was read; refused when the held file was changed in
  // place since, as its payload may be another's.
  DocumentFile Content() const;
  // Saves the document as it was read. While the file at its path is the one
  // read (or last saved) and nobody touched it, it holds that document
  // already and nothing is written; otherwise the document is written whole
  // as WriteDocumentFile does, and the new file is held. A read-only file is
  // refused either way; so is a save whose payload was changed in the held
  // file by another writer since, which would be lost. target is a host
  // path of the file's name as the caller resolved it for the change (the
  // file's own path when not given).
  void Save(const std::optional<std::filesystem::path>& target = std::nullopt);

 private:
  std::filesystem::path file_;
  std::unique_ptr<RandomAccessFile> held_;
  std::uint64_t payloadLength_ = 0;
  std::vector<Reference> references_;
};

}  // namespace velmora::cad
