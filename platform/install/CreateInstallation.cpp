/*
 * Builds a new installation in a folder that is new or as good as empty. The target is checked and
 * the whole plan made before the disk is touched; then come the folders, the configuration, the
 * message files, the documents and last the database rows. Every step works from the one
 * InstallationPlan or its root folder. A step that fails throws, and the Undo object then removes
 * what the earlier steps made.
 */
#include "install/CreateInstallation.h"

#include <fmt/core.h>

#include <fstream>
#include <set>

#include "cad/DocumentFile.h"
#include "install/DocumentPayload.h"
#include "install/FixtureDocumentWriter.h"
#include "install/InstallationDatabase.h"
#include "install/InstallationPlan.h"
#include "install/InstallationRows.h"
#include "install/MessageFiles.h"
#include "install/NetworkStorage.h"
#include "sql/OdbcConfiguration.h"

namespace velmora::install {
namespace {

// Takes back what a failed build made: what it put in the folder when the
// folder was there before, else the folder and the parents created for it.
class Undo {
 public:
  // Has to be constructed before the build makes anything, since it records what is there at that
  // moment.
  explicit Undo(const std::filesystem::path& folder) : folder_(folder) {
    std::error_code error;
    topCreated_ = folder;
    // Climbs to the highest missing folder: for /srv/a/b with only /srv present, topCreated_ ends
    // as /srv/a, and removing that takes b with it.
    for (std::filesystem::path parent = folder.parent_path();
         !parent.empty() && !std::filesystem::exists(parent, error); parent = parent.parent_path())
      topCreated_ = parent;
    existed_ = std::filesystem::exists(folder, error);
    if (existed_) {
      for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) before_.insert(entry.path());
    }
  }
  // Runs while the exception of the failed step is under way, so errors go into error codes and
  // what cannot be removed is left.
  ~Undo() {
    if (done_) return;
    std::error_code error;
    if (!existed_) {
      std::filesystem::remove_all(topCreated_, error);
      return;
    }
    // Collected first and removed afterwards, because a directory iterator need not cope with
    // entries vanishing under it. Just the folder's direct entries are compared with before_.
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      if (before_.count(entry.path()) == 0) entries.push_back(entry.path());
    }
    for (const std::filesystem::path& entry : entries) std::filesystem::remove_all(entry, error);
  }
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;
  void Keep() { done_ = true; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path topCreated_;
  std::set<std::filesystem::path> before_;
  bool existed_ = false;
  bool done_ = false;
};

// The unixODBC files may be put in first: the new installation's data source
// is found through them while it is being built.
void CheckTarget(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return;
  if (!std::filesystem::is_directory(folder, error))
    throw InstallationError(fmt::format("{}: exists and is not a folder", folder.string()));
  bool empty = !error;
  // A folder that cannot be read gives no entries but sets error, which the test below turns into
  // a refusal instead of taking the folder for empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path name = entry.path().filename();
    if (name != sql::OdbcIniFile && name != sql::OdbcInstIniFile) empty = false;
  }
  if (!empty || error)
    throw InstallationError(fmt::format("{}: the installation folder must be new or empty", folder.string()));
}

// A folder that already exists is no error, so planned folders may overlap or repeat.
void MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw InstallationError(fmt::format("{}: cannot create the folder: {}", folder.string(), error.message()));
}

cad::DocumentFile DocumentContent(const PlannedFile& file) {
  const ManifestDocument& document = *file.document;
  cad::DocumentFile content;
  content.payload = DocumentPayload(document.uid, file.copy, document.payloadSize);
  for (const ManifestComponent& component : document.components)
    content.references.push_back(
        {cad::ReferenceKind::Component, component.path, component.occurrence, component.configuration});
  for (const std::string& view : document.views) content.references.push_back({cad::ReferenceKind::DrawingView, view});
  for (const std::string& path : document.inContext)
    content.references.push_back({cad::ReferenceKind::InContext, path});
  return content;
}

// The set limits MakeFolder to one call per parent folder: three files in two folders make two
// calls.
void WriteFiles(const InstallationPlan& plan) {
  std::set<std::filesystem::path> made;
  for (const PlannedFile& file : plan.files) {
    if (made.insert(file.hostPath.parent_path()).second) MakeFolder(file.hostPath.parent_path());
    WriteFixtureDocument(file.hostPath, DocumentContent(file));
  }
}

// An SQLite database is a file that must exist before it is opened; an empty one is an empty database.
void MakeDatabaseFile(const InstallationConfig& config) {
  const sql::DataSource& source = config.dataSources.at(config.databaseSource);
  if (source.driver != "QSQLITE") return;
  // An absolute database path replaces baseFolder here, as the path operator does; a relative one
  // is placed under it.
  const std::filesystem::path file = source.baseFolder / source.database;
  // Opened for appending, which creates a missing file and leaves the content of an existing one
  // alone; plain output mode would empty it.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) throw InstallationError(fmt::format("{}: cannot create the database file", file.string()));
}

void WriteRows(const InstallationPlan& plan) {
  MakeDatabaseFile(plan.config);
  InstallationDatabase database(plan.config);
  WriteInstallationRows(database.Connection(), plan);
}

}  // namespace

void CreateInstallation(const std::filesystem::path& folder, const Manifest& manifest, const DatabaseTarget& target) {
  // Made absolute so that Undo can climb through the parents: a relative name such as "x" has an
  // empty parent path, and its climb would stop at once.
  const std::filesystem::path root = std::filesystem::absolute(folder).lexically_normal();
  CheckTarget(root);
  InstallationPlan plan = PlanInstallation(root, manifest);
  // Comes before the network check, which has to judge the database that will really be used.
  ApplyDatabaseTarget(plan.config, target);
  // Refused before anything is made, rather than when the rows go in.
  RefuseNetworkDatabase(plan.config);

  // Placed after the checks and before the first folder: a refused target is never touched, and
  // each later failure is taken back.
  Undo undo(root);
  for (const std::filesystem::path& path : plan.folders) MakeFolder(path);
  WriteInstallationConfig(plan.config);
  WriteMessageFiles(root);
  WriteFiles(plan);
  WriteRows(plan);
  // Reached when every step has succeeded; from here on the destructor leaves the installation in
  // place.
  undo.Keep();
}

}  // namespace velmora::install
