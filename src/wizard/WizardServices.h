#pragma once

#include <functional>
#include <string>
#include <vector>

#include "files/HostPath.h"
#include "pdm/ConnectionValues.h"

namespace velmora {

class CadConnector;
class Database;
class DocumentRows;
class DuplicationJournal;
class FileServices;
class UiServices;

// The outside services one wizard runs on, and the values its installation
// gives it. The platform (or a test) owns them; they outlive the context.
struct WizardServices {
  CadConnector& cadConnector;
  FileServices& files;
  Database& database;
  UiServices& ui;
  // The PDM installation folder; where the message files live.
  HostPath installationPath;
  // The directory of the users' parameter folders, ending with a separator.
  std::string usersDirectory;
  // Source, user and password every database connection is opened with.
  ConnectionValues connection;
  // Where a duplication records what it creates; none keeps no record.
  DuplicationJournal* journal = nullptr;
  // Windows folders (ending with "\") whose documents, in them or below, are
  // never duplicated: standard and purchased parts.
  std::vector<std::string> libraryFolders;
  // Whether the user asked the process to stop (a signal); a duplication asks
  // between documents and ends there as a failure does. None never stops.
  std::function<bool()> stopRequested;
  // The document rows a run shares with the PDM host of the same process;
  // none reads every row on its own.
  DocumentRows* documentRows = nullptr;
};

}  // namespace velmora
