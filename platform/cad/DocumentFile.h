#pragma once

#include <filesystem>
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
  int occurrence = 0;          // occurrence index of a component reference
  std::string configuration;   // configuration of a component reference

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
// reference table, never to the payload; an interrupted replacement leaves the
// old table in force. A read-only file is refused. Returns the number of
// references changed (0: the file was not written).
std::size_t ReplaceReferences(const std::filesystem::path& file, std::string_view oldPath, std::string_view newPath);

}  // namespace velmora::cad
