#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/LocalCadApplication.h"
#include "fs/DriveMap.h"
#include "host/PdmHost.h"
#include "host/SessionFolder.h"
#include "install/InstallationConfig.h"
#include "journal/InstallationJournal.h"
#include "journal/KillSwitch.h"
#include "pdm/ConnectionValues.h"
#include "wizard/WizardServices.h"

namespace velmora {
class Database;
class FileServices;
}  // namespace velmora

namespace velmora::host {

// The whole local platform on one installation folder: its configuration,
// drive map, file services, SQL client, the running CAD application with its
// connector, and the PDM host registered with it. The executables and the
// tests stand it up in one line; several can live side by side.
class LocalPlatform {
 public:
  // Throws install::InstallationError for a bad installation folder, an
  // unsafe password file, or an SQLite database, journal folder or session
  // folder on a network file system (install/NetworkStorage.h). selection:
  // the unique IDs the PDM browser hands the wizard, joined by ",";
  // messageSink: what the CAD application shows the user.
  LocalPlatform(const std::filesystem::path& installationFolder, std::string selection, cad::MessageSink messageSink);
  ~LocalPlatform();
  LocalPlatform(const LocalPlatform&) = delete;
  LocalPlatform& operator=(const LocalPlatform&) = delete;

  // The installation's configuration, with tempFolder the session's own
  // temporary folder (SessionFolder), which lives as long as the platform.
  const install::InstallationConfig& Config() const { return config_; }
  const fs::DriveMap& Drives() const { return drives_; }
  FileServices& Files() { return *files_; }
  Database& SqlDatabase() { return *database_; }
  // The wizard's connection values: data source, user and the password.
  const ConnectionValues& Connection() const { return connection_; }
  cad::LocalCadApplication& Cad() { return *cad_; }
  CadConnector& Connector() { return *connector_; }
  PdmHost& Host() { return *host_; }
  // Where the session's duplications record what they create.
  journal::InstallationJournal& Journal() { return *journal_; }
  // What the start's cleanup left of other workstations' sessions, a text
  // each for the user (SessionFolder::RemoveDead).
  const std::vector<std::string>& OtherSessions() const { return othersSessions_; }

  // The services a wizard on this platform runs on, with ui as its dialog
  // toolkit. files or database replace the platform's own when given (tests
  // inject faults that way).
  WizardServices ServicesFor(UiServices& ui, FileServices* files = nullptr, Database* database = nullptr);

 private:
  install::InstallationConfig config_;
  fs::DriveMap drives_;
  std::vector<std::string> othersSessions_;
  std::unique_ptr<SessionFolder> session_;  // outlives every service that writes into it
  journal::KillSwitch killSwitch_;
  std::unique_ptr<FileServices> files_;
  std::unique_ptr<Database> database_;
  ConnectionValues connection_;
  std::unique_ptr<cad::LocalCadApplication> cad_;
  std::unique_ptr<cad::LocalCadConnector> connector_;
  DocumentRows runRows_;  // what a wizard's run and the host both read
  std::unique_ptr<PdmHost> host_;
  std::unique_ptr<journal::InstallationJournal> journal_;
};

}  // namespace velmora::host
