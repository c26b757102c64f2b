#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::host {

// The documents a session's CAD application has open, in a file of the
// session's folder that other processes on this machine read: the undo of a
// finished duplication leaves a run alone while one of its copies is open.
// The file holds the installation's folder, then one open document a line,
// each escaped as a journal's field; it is written whole and renamed into
// place, so that a reader never sees half of it.
inline constexpr const char* kOpenDocumentsFile = "open-documents";

// Throws install::InstallationError naming the file and the reason.
void WriteOpenDocuments(const std::filesystem::path& sessionFolder, const std::filesystem::path& installation,
                        const std::vector<std::string>& paths);

// A document open in a live session.
struct OpenDocument {
  std::string path;
  std::filesystem::path session;  // the session's folder
};

// The documents open in the live sessions of the installation whose folders
// lie in places (SessionFolder::Places); a session whose file cannot be read
// has none open.
std::vector<OpenDocument> OpenInLiveSessions(const std::vector<std::filesystem::path>& places,
                                             const std::filesystem::path& installation);

}  // namespace velmora::host
