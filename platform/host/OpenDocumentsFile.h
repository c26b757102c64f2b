#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/KeptFile.h"

namespace velmora::host {

// The documents a session's CAD application has open, in a file of the
// session's folder that other processes on this machine read: the undo of a
// finished duplication leaves a run alone while one of its copies is open.
// The file holds the installation's folder, then one open document a line,
// each escaped as a journal's field. It is kept open and written in place
// under an exclusive lock, which readers take shared, so that a reader never
// sees half of it: a new file renamed into place at every open and close of
// a document made the file system write each one through to the disk (ext4
// does so for a file renamed over another), a wait of milliseconds a
// document. Only a live session's file is read, so one that a crash left
// half written is never looked at.
inline constexpr const char* kOpenDocumentsFile = "open-documents";

class OpenDocumentsFile {
 public:
  OpenDocumentsFile(const std::filesystem::path& sessionFolder, const std::filesystem::path& installation);

  // Throws install::InstallationError naming the file and the reason.
  void Write(const std::vector<std::string>& paths);

 private:
  std::filesystem::path file_;
  std::string installationLine_;
  KeptFile kept_;
};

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
