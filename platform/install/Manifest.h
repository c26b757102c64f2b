#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::install {

// One component reference of an assembly.
struct ManifestComponent {
  std::string path;    // full Windows path of the component
  int occurrence = 1;  // the occurrence index; also the LINK_INDEX of its row
  std::string configuration;
};

struct ManifestDocument {
  std::int32_t uid = 0;
  std::string id;
  std::string path;                           // full Windows path; may be empty for a project row
  std::string kind;                           // "A", "P", "D", "G", or "0" for a project row
  std::map<std::string, std::string> fields;  // further columns by physical name
  std::string state;                          // "Checked in" unless given
  std::string checkedOutBy;
  std::optional<std::string> configuration;
  std::string project;  // the current project unless given
  std::vector<ManifestComponent> components;
  std::vector<std::string> views;      // documents shown in the views of a drawing
  std::vector<std::string> inContext;  // documents referenced in context
  bool row = true;                     // a row of the document table exists
  bool file = true;                    // the document file exists
  bool sharedCopy = false;             // a copy lies in the shared check-in directory
  bool localCopy = false;              // a copy lies in the user's local check-out directory
  std::size_t payloadSize = 256;
  std::string place;  // where the document stands in the manifest, for messages
};

// An extra parent-child row, for cases that no file reference shows.
struct ManifestLink {
  std::int32_t parent = 0;
  std::int32_t child = 0;
  int index = 1;
};

// A fixture: everything an installation holds, in the words of a test.
struct Manifest {
  std::vector<ManifestDocument> documents;
  std::vector<std::string> projects;           // project rows (kind "0")
  std::map<std::string, std::string> options;  // PDM options over the defaults
  std::map<std::string, std::string> drives;   // drive or share -> folder (relative to the installation)
  std::vector<std::string> users;              // users with a folder under the users' directory
  std::string currentProject;
  std::vector<ManifestLink> links;
  std::vector<std::string> addedColumns;    // text columns the installation adds to the document table
  std::int64_t unrelated = 0;               // filler rows outside every structure
  std::vector<std::string> libraryFolders;  // folders whose documents are never duplicated
  std::string libraryFolderExample;         // one the configuration names in a comment
  std::string source = "manifest";          // names the manifest in messages
};

// Reads a manifest from JSON text. source names the text in messages (a file
// name). Throws InstallationError naming the place ("documents[3].path").
Manifest ParseManifest(std::string_view jsonText, const std::string& source = "manifest");
Manifest LoadManifest(const std::filesystem::path& file);

// The document kind of a path by its extension: A, P, D or G. Short
// extensions count unless shortExtensionsOff.
std::string KindFromExtension(std::string_view path, bool shortExtensionsOff);

}  // namespace velmora::install
