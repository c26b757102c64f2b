/*
 * Stands up a whole local session in one constructor and hands its parts to a wizard. Each part is
 * built from earlier ones: the configuration gives the drive map and the session folder, these
 * give the file services, and the database and the CAD application then serve the PDM host and the
 * journal. The statements must therefore keep their order. ServicesFor bundles the finished parts,
 * and the destructor undoes the one link that member destruction alone would leave dangling.
 */
#include "host/LocalPlatform.h"

#include <cstdlib>
#include <memory>

#include "fs/LocalFileServices.h"
#include "host/OpenDocumentsFile.h"
#include "host/RecoverDuplications.h"
#include "host/SessionFiles.h"
#include "install/NetworkStorage.h"
#include "journal/KillSwitchDatabase.h"
#include "journal/KillSwitchFiles.h"
#include "pdm/HostProtocol.h"
#include "sql/QtSqlDatabase.h"

namespace velmora::host {

LocalPlatform::LocalPlatform(const std::filesystem::path& installationFolder, std::string selection,
                             cad::MessageSink messageSink)
    : config_(install::LoadInstallationConfig(installationFolder)), drives_(config_.drives) {
  // Before any cleanup: on a share, the locks it goes by do not hold.
  install::RefuseNetworkDatabase(config_);
  install::RefuseNetworkFolder(journal::JournalFolder(config_.root), install::LockedFolder::Journals);
  // From here on the temporary folder is the session's own.
  const std::vector<std::filesystem::path> places = SessionFolder::Places(config_.tempFolder);
  // The sweep runs before this session's own folder is made, so it cannot meet that folder.
  othersSessions_ = SessionFolder::RemoveDead(places);
  session_ = std::make_unique<SessionFolder>(places);
  install::RefuseNetworkFolder(session_->Path(), install::LockedFolder::Session);
  // The file services and the host below take their temporary folder from config_, so this must be
  // set before either is built.
  config_.tempFolder = session_->Path();
  files_ = std::make_unique<SessionFiles>(
      std::make_unique<fs::LocalFileServices>(drives_, config_.tempFolder, config_.codePage), config_.codePage);
  // The crash tests' kill points; an unarmed switch leaves the files as they are.
  if (killSwitch_.Armed()) files_ = std::make_unique<journal::KillSwitchFiles>(std::move(files_), killSwitch_);
  database_ = std::make_unique<sql::QtSqlDatabase>(config_.dataSources);
  // The wrapper takes over the plain database and goes into the same member, so the host and the
  // journal's lookup, built later, go through it too.
  if (killSwitch_.Armed()) database_ = std::make_unique<journal::KillSwitchDatabase>(std::move(database_), killSwitch_);
  connection_ = {config_.databaseSource, config_.databaseUser, install::ReadDatabasePassword(config_)};
  cad_ = std::make_unique<cad::LocalCadApplication>(drives_, std::move(messageSink));
  // Other processes (the undo of a finished duplication) read what this
  // session has open.
  auto openDocuments = std::make_shared<OpenDocumentsFile>(session_->Path(), config_.root);
  // The closure owns the file through a shared pointer, which keeps it copyable although a
  // KeptFile is not.
  cad_->SetOpenDocumentsObserver(
      [file = std::move(openDocuments)](const std::vector<std::string>& paths) { file->Write(paths); });
  connector_ = std::make_unique<cad::LocalCadConnector>(*cad_);
  host_ = std::make_unique<PdmHost>(config_, *database_, connection_, drives_, std::move(selection));
  host_->ShareRunRows(runRows_);
  // The benchmarks count the host's commands of a session.
  if (const char* statistics = std::getenv("VELMORA_HOST_STATISTICS"); statistics != nullptr && *statistics != '\0')
    host_->WriteStatisticsAtEnd(statistics);
  cad_->RegisterAddIn(std::string(hostprotocol::kModule), *host_);
  journal_ = std::make_unique<journal::InstallationJournal>(journal::JournalFolder(config_.root), drives_,
                                                            RegisteredUidLookup(*database_, connection_), killSwitch_);
}

// Members die in reverse order of declaration, so host_ goes before cad_; without this the
// application would still know an add-in that no longer exists.
LocalPlatform::~LocalPlatform() { cad_->UnregisterAddIn(std::string(hostprotocol::kModule)); }

// A database given here replaces only the wizard's; the host and the journal's lookup keep the
// platform's own. The result points at the journal and the run rows, so the platform must outlive
// it.
WizardServices LocalPlatform::ServicesFor(UiServices& ui, FileServices* files, Database* database) {
  WizardServices services{*connector_,
                          files ? *files : *files_,
                          database ? *database : *database_,
                          ui,
                          HostPath(config_.root.string()),
                          config_.usersDirectory,
                          connection_,
                          journal_.get(),
                          config_.libraryFolders};
  services.documentRows = &runRows_;
  return services;
}

}  // namespace velmora::host
