/*
 * Turns a parsed manifest into a complete InstallationPlan in memory; no folder, file or row is
 * written here. PlanConfig settles drives and options first, because the Planner resolves Windows
 * paths through those drives and reads the check-in and check-out directories from those options.
 * The Planner then fills the plan in four passes: folders, files, rows and links. The passes share
 * the plan, the unique IDs of documents by path, and the host files claimed so far. A bad entry
 * throws through Fail, so the caller gets a whole plan or none.
 */
#include "install/InstallationPlan.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "fs/DriveMap.h"
#include "install/InstallationLayout.h"
#include "install/ManifestRules.h"
#include "install/Schema.h"

namespace velmora::install {
namespace {

// Builds "source: place: what". Being noreturn, it may end a function that must return a value, as
// in DriveRoot.
[[noreturn]] void Fail(const Manifest& manifest, const std::string& place, const std::string& what) {
  throw InstallationError(fmt::format("{}: {}: {}", manifest.source, place, what));
}

// Splits after the last backslash: C:\VAULT\A.SLDPRT gives "C:\VAULT\" and "A.SLDPRT". Without a
// backslash, rfind gives npos and npos + 1 wraps to 0, so the directory is empty and the file name
// is the whole text.
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('\\') + 1); }
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// A drive key of the manifest: "C", "C:" or "\\server\share".
std::string DriveRoot(const Manifest& manifest, const std::string& key) {
  // Letters keep their case here; PlanConfig raises them. "C" and "C:" both give "C:".
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) return key + ":";
  if (key.size() == 2 && std::isalpha(static_cast<unsigned char>(key[0])) && key[1] == ':') return key;
  // A share needs a backslash after the server name: \\server alone is refused.
  if (key.size() > 2 && key.compare(0, 2, "\\\\") == 0 && key.find('\\', 2) != std::string::npos) return key;
  Fail(manifest, "drives." + key, "expected a drive letter such as C or a share such as \\\\server\\share");
}

// Drive folders stay inside the installation, so that a failed build can take back all it made.
std::filesystem::path DriveFolder(const Manifest& manifest, const std::filesystem::path& root, const std::string& key,
                                  const std::string& folder) {
  // Normalised before the test, so that a/../../b becomes ../b and is refused. The comparison is
  // on text alone, as the folder need not exist yet. The empty test must come first: an empty path
  // has no first element to look at.
  const std::filesystem::path relative = std::filesystem::path(folder).lexically_normal();
  if (folder.empty() || relative.is_absolute() || *relative.begin() == "..")
    Fail(manifest, "drives." + key, fmt::format("\"{}\" must be a folder inside the installation folder", folder));
  return root / relative;
}

InstallationConfig PlanConfig(const std::filesystem::path& root, const Manifest& manifest) {
  InstallationConfig config;
  config.root = root;
  config.tempFolder = root / layout::TempFolder;
  config.usersDirectory = layout::UsersDirectory;
  config.libraryFolders = manifest.libraryFolders;
  // Gives each folder the closing backslash the configuration promises: D:\PARTS becomes
  // D:\PARTS\. An empty entry stays empty.
  for (std::string& folder : config.libraryFolders)
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
  config.libraryFolderExample = manifest.libraryFolderExample;
  // Defaults that the manifest can replace: an entry c = "cad" becomes "C:" and takes the place of
  // vault/C. The map leaves one folder per root, in sorted order.
  std::map<std::string, std::filesystem::path> drives{{"C:", root / layout::VaultDriveFolder},
                                                      {"U:", root / layout::UsersFolder}};
  for (const auto& [key, folder] : manifest.drives) {
    std::string name = DriveRoot(manifest, key);
    // Only a letter with its colon has two characters, so a share keeps its case.
    if (name.size() == 2) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    drives[name] = DriveFolder(manifest, root, key, folder);
  }
  for (const auto& [name, folder] : drives) config.drives.push_back({name, folder});

  sql::DataSource source;
  source.driver = "QSQLITE";
  source.database = layout::DatabaseFile;
  source.baseFolder = root;
  // Stored under the name in databaseSource, the one InstallationDatabase asks for when it opens
  // the connection.
  config.dataSources[config.databaseSource] = source;

  // The user is looked up before the defaults are built, because the local check-out directory is
  // derived from the name. The manifest's options are laid over them last, so an explicit
  // directory or PROJECT_ID wins.
  const auto user = manifest.options.find("USER_NAME");
  config.pdmOptions =
      DefaultPdmOptions(user == manifest.options.end() ? std::string(layout::DefaultUser) : user->second);
  config.pdmOptions["PROJECT_ID"] = manifest.currentProject;
  for (const auto& [name, value] : manifest.options) config.pdmOptions[name] = value;
  return config;
}

// Must be built after plan.config is filled, since drives_ is made from its drives. It keeps
// references to manifest and plan, so both must outlive it.
class Planner {
 public:
  Planner(const Manifest& manifest, InstallationPlan& plan)
      : manifest_(manifest), plan_(plan), drives_(plan.config.drives) {}

  void PlanFolders() {
    // Root comes first, then the drive folders, then the folders that lie on the drives. Parents
    // in between, such as vault for vault/C, are not listed, nor are the folders of single files.
    AddFolder(plan_.config.root);
    AddFolder(plan_.config.tempFolder);
    for (const fs::DriveMapping& drive : plan_.config.drives) AddFolder(drive.hostDirectory);
    for (const std::string& user : manifest_.users)
      AddWindowsFolder(plan_.config.usersDirectory + layout::UserFolderName(user), "users");
    AddWindowsFolder(Option("SHARED_CHECKIN_DIRECTORY"), "options.SHARED_CHECKIN_DIRECTORY");
    AddWindowsFolder(Option("LOCAL_CHECKOUT_DIRECTORY"), "options.LOCAL_CHECKOUT_DIRECTORY");
  }

  void PlanFiles() {
    for (const ManifestDocument& document : manifest_.documents) {
      if (document.file) AddFile(document, document.path, "vault", document.place + ".path");
      // Copies keep only the file name, so two documents named A.SLDPRT in different vault folders
      // claim the same shared file; AddFile then refuses the second.
      if (document.sharedCopy)
        AddFile(document, Option("SHARED_CHECKIN_DIRECTORY") + FileNameOf(document.path), "shared",
                document.place + ".shared_copy");
      if (document.localCopy)
        AddFile(document, Option("LOCAL_CHECKOUT_DIRECTORY") + FileNameOf(document.path), "local",
                document.place + ".local_copy");
    }
  }

  void PlanRows() {
    // The set merges and sorts the field names of the documents, so each extra column appears once
    // and in a stable order.
    std::set<std::string> columns;
    for (const ManifestDocument& document : manifest_.documents)
      for (const auto& [name, value] : document.fields) columns.insert(name);
    // The first nine columns are fixed. Their order must match the row initialiser below, the + 9
    // that starts the extra columns, and the indexes 0 to 2 of the project rows.
    plan_.documentColumns = {std::string(schema::UniqueId),      std::string(schema::Id),
                             std::string(schema::Kind),          std::string(schema::FileName),
                             std::string(schema::FileDirectory), std::string(schema::State),
                             std::string(schema::CheckOutBy),    std::string(schema::Configuration),
                             std::string(schema::Project)};
    plan_.documentColumns.insert(plan_.documentColumns.end(), columns.begin(), columns.end());

    std::int64_t nextUid = 1;
    for (const ManifestDocument& document : manifest_.documents) {
      // Counts documents without a row too, so their IDs are not given out again. With documents 3
      // and 7 and one project, the project gets 8 and the unrelated rows start at 9.
      nextUid = std::max<std::int64_t>(nextUid, std::int64_t{document.uid} + 1);
      if (!document.row) continue;
      // PlanLinks finds children through this map, so a document without a row or a path cannot be
      // reached by a component or view.
      if (!document.path.empty()) rowUids_[PathKey(document.path)] = document.uid;
      // Kind "0", which the project rows carry too, gets no state. A configuration that is present
      // but empty stays a text, unlike a missing one.
      std::vector<SqlValue> row{std::int64_t{document.uid},
                                document.id,
                                document.kind,
                                TextOrNull(document.path.empty() ? "" : FileNameOf(document.path)),
                                TextOrNull(document.path.empty() ? "" : DirectoryOf(document.path)),
                                TextOrNull(document.kind == "0" ? "" : document.state),
                                TextOrNull(document.checkedOutBy),
                                document.configuration ? SqlValue(*document.configuration) : SqlValue(),
                                TextOrNull(document.project.empty() ? manifest_.currentProject : document.project)};
      for (auto it = plan_.documentColumns.begin() + 9; it != plan_.documentColumns.end(); ++it) {
        const auto field = document.fields.find(*it);
        row.push_back(field == document.fields.end() ? SqlValue()
                                                     : FieldValue(*it, field->second, manifest_.addedColumns));
      }
      plan_.documentRows.push_back(std::move(row));
    }
    for (const std::string& project : manifest_.projects) {
      std::vector<SqlValue> row(plan_.documentColumns.size());
      row[0] = NextUid(nextUid, "projects");
      row[1] = project;
      row[2] = std::string("0");
      plan_.documentRows.push_back(std::move(row));
    }
    // Compared by subtraction, with the IDs counted in 64 bits. It also keeps nextUid within range
    // for the cast below.
    if (manifest_.unrelated > std::numeric_limits<std::int32_t>::max() - nextUid)
      Fail(manifest_, "unrelated", "too many rows for 32-bit unique IDs");
    plan_.firstUnrelatedUid = static_cast<std::int32_t>(nextUid);
    plan_.unrelated = manifest_.unrelated;
    plan_.addedColumns = manifest_.addedColumns;
  }

  // A row for every component and view reference between two documents with rows.
  void PlanLinks() {
    // Needs rowUids_ from PlanRows. A view's index is its position in the document's list, skipped
    // ones included: if the second of three views has no row, the links get 0 and 2.
    for (const ManifestDocument& document : manifest_.documents) {
      if (!document.row) continue;
      for (const ManifestComponent& component : document.components)
        if (auto child = RowUid(component.path)) plan_.links.push_back({document.uid, *child, component.occurrence});
      for (std::size_t view = 0; view < document.views.size(); ++view)
        if (auto child = RowUid(document.views[view]))
          plan_.links.push_back({document.uid, *child, static_cast<int>(view)});
    }
    // Links the manifest states outright are taken over as given, after the derived ones.
    for (const ManifestLink& link : manifest_.links) plan_.links.push_back({link.parent, link.child, link.index});
  }

 private:
  static SqlValue TextOrNull(const std::string& text) { return text.empty() ? SqlValue() : SqlValue(text); }

  SqlValue NextUid(std::int64_t& next, const std::string& place) {
    // Checked before use, so 2147483647 can still be given out; the 64-bit counter then steps past
    // it without overflow.
    if (next > std::numeric_limits<std::int32_t>::max()) Fail(manifest_, place, "no unique ID left");
    return next++;
  }

  std::string Option(const std::string& name) const {
    const auto it = plan_.config.pdmOptions.find(name);
    return it == plan_.config.pdmOptions.end() ? "" : it->second;
  }

  std::optional<std::int32_t> RowUid(const std::string& path) const {
    const auto it = rowUids_.find(PathKey(path));
    if (it == rowUids_.end()) return std::nullopt;
    return it->second;
  }

  void AddFolder(const std::filesystem::path& folder) {
    // A linear search instead of a set, because the order of first mention is the creation order.
    if (std::find(plan_.folders.begin(), plan_.folders.end(), folder) == plan_.folders.end())
      plan_.folders.push_back(folder);
  }

  // A Windows folder on an unmapped drive is simply not made: it names no folder.
  void AddWindowsFolder(const std::string& folder, const std::string& place) {
    if (folder.empty()) return;
    if (auto host = drives_.ToHost(folder)) {
      if (!IsInside(*host)) Fail(manifest_, place, fmt::format("{} lies outside the installation folder", folder));
      AddFolder(*host);
    }
  }

  void AddFile(const ManifestDocument& document, const std::string& path, const std::string& copy,
               const std::string& place) {
    const std::optional<std::filesystem::path> host = drives_.ToHost(path);
    if (!host) Fail(manifest_, place, fmt::format("{} lies on no drive of the installation", path));
    if (!IsInside(*host)) Fail(manifest_, place, fmt::format("{} lies outside the installation folder", path));
    // emplace leaves an existing entry alone, so the message can name the place that claimed the
    // file first.
    auto [earlier, fresh] = hostFiles_.emplace(host->string(), place);
    if (!fresh) Fail(manifest_, place, fmt::format("{} is the file of {} too", path, earlier->second));
    // Keeps a pointer into the manifest's document list, which must not be changed while the plan
    // is in use.
    plan_.files.push_back({*host, path, &document, copy});
  }

  bool IsInside(const std::filesystem::path& host) const {
    // Normalising first exposes a path that climbs out: /inst/vault/C/../../../etc becomes ../etc
    // relative to /inst. The root itself gives "." and counts as inside; an empty result means no
    // relation between the two paths.
    const std::filesystem::path relative = host.lexically_normal().lexically_relative(plan_.config.root);
    return !relative.empty() && *relative.begin() != "..";
  }

  const Manifest& manifest_;
  InstallationPlan& plan_;
  fs::DriveMap drives_;
  std::map<std::string, std::int32_t> rowUids_;
  std::map<std::string, std::string> hostFiles_;
};

}  // namespace

std::map<std::string, std::string> DefaultPdmOptions(const std::string& user) {
  // Blanks in the user name become "_" in the directory only: "test user" keeps its blank in
  // USER_NAME and gets C:\VAULT\LOCAL\test_user\.
  return {
      {"USER_NAME", user},
      {"DATABASE_LOCALIZATION", "0"},
      {"OK_LOCAL_CHECKOUT_MODE", "1"},
      {"PROJECT_ID", ""},
      {"SHARED_CHECKIN_DIRECTORY", std::string(layout::SharedCheckInDirectory)},
      {"LOCAL_CHECKOUT_DIRECTORY", std::string(layout::LocalCheckOutRoot) + layout::UserFolderName(user) + "\\"},
      {"DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW", "0"},
  };
}

InstallationPlan PlanInstallation(const std::filesystem::path& root, const Manifest& manifest) {
  InstallationPlan plan;
  plan.config = PlanConfig(root, manifest);
  // The order matters: the configuration before the Planner, and PlanRows before PlanLinks.
  Planner planner(manifest, plan);
  planner.PlanFolders();
  planner.PlanFiles();
  planner.PlanRows();
  planner.PlanLinks();
  return plan;
}

}  // namespace velmora::install
