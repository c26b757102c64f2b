#include "install/VerifyInstallation.h"

#include <fmt/core.h>

#include <map>
#include <set>
#include <tuple>

#include "cad/DocumentFile.h"
#include "fs/DriveMap.h"
#include "install/IdsHeldTwice.h"
#include "install/ManifestRules.h"
#include "install/ReadSnapshot.h"
#include "install/Schema.h"
#include "install/SymlinkEscapes.h"
#include "text/UpperCaseKey.h"

namespace velmora::install {
namespace {

// What a file references at one path: the occurrences of its component
// references and whether a view reference names it.
struct Targets {
  std::set<std::int64_t> occurrences;
  bool view = false;
};

struct ScannedFile {
  std::string windowsPath;
  std::vector<cad::Reference> references;
  std::map<std::string, Targets> targets;  // by PathKey of the referenced path
};

struct DocumentRow {
  std::string kind;
  std::string path;
};

struct Link {
  std::int64_t parent = 0;
  std::int64_t child = 0;
  std::int64_t index = 0;
};

std::string_view KindName(cad::ReferenceKind kind) {
  switch (kind) {
    case cad::ReferenceKind::Component: return "component";
    case cad::ReferenceKind::DrawingView: return "view";
    case cad::ReferenceKind::InContext: return "in-context";
  }
  return "";
}

std::string Describe(const cad::Reference& reference) {
  if (reference.kind == cad::ReferenceKind::Component)
    return fmt::format("component reference to {} (occurrence {})", reference.path, reference.occurrence);
  return fmt::format("{} reference to {}", KindName(reference.kind), reference.path);
}

// Reads the leading number, so "12x" gives 12. Text without one, or too large a value, gives -1
// instead of ending the whole check with an exception.
std::int64_t Number(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    return -1;
  }
}

class Verifier {
 public:
  Verifier(const InstallationConfig& config, DatabaseConnection& connection)
      : drives_(config.drives), escapes_(drives_), connection_(connection), driver_(Driver(config)) {}

  VerifyReport Run() {
    ScanDrives();
    CheckReferencesNameFiles();
    ReadSnapshot snapshot(connection_, driver_);
    // Rows read from damaged pages may be missing without an error: a
    // damaged database is not compared with the files.
    if (!CheckDatabaseIntegrity()) {
      ReportFilesOutside();
      ReportDamagedFiles();
      return std::move(report_);
    }
    ReadLinks();
    ReadDocuments();
    for (std::string& problem : IdsHeldTwice(connection_)) Problem(std::move(problem));
    snapshot.End();
    CheckLinks();
    CheckReferencesHaveRows();
    ReportFilesOutside();
    ReportDamagedFiles();
    return std::move(report_);
  }

 private:
  void Problem(std::string text) { report_.problems.push_back(std::move(text)); }

  // Where the file that path names lies; one outside its drive root is
  // reported, once.
  SymlinkEscapes::State Resolve(const std::string& key, const std::string& path) {
    if (outside_.count(key)) return SymlinkEscapes::State::Outside;
    const SymlinkEscapes::Resolution resolution = escapes_.Resolve(path);
    if (resolution.state == SymlinkEscapes::State::Outside)
      outside_.emplace(key, DescribeEscape(path, resolution.escape));
    return resolution.state;
  }

  // A document file's references, read once, with what they name by path
  // for the parent-child rows.
  void ReadFile(const std::string& key, const std::string& windows, const std::filesystem::path& host) {
    try {
      ScannedFile file{windows, cad::ReadReferences(host), {}};
      for (const cad::Reference& reference : file.references) {
        if (reference.kind == cad::ReferenceKind::Component)
          file.targets[PathKey(reference.path)].occurrences.insert(reference.occurrence);
        if (reference.kind == cad::ReferenceKind::DrawingView) file.targets[PathKey(reference.path)].view = true;
      }
      files_[key] = std::move(file);
    } catch (const cad::DocumentFileError& failure) {
      // Reported once it is known whether the file should be a document.
      damaged_[key] = {windows, failure.what()};
    } catch (const std::exception& failure) {
      Problem(fmt::format("{}: cannot read the document file: {}", windows, failure.what()));
    }
  }

  // Every document file on every mapped drive, by its Windows path. The walk
  // follows no directory symlink, so a file it finds lies beneath its drive
  // root unless it is a symlink itself.
  void ScanDrives() {
    std::set<std::filesystem::path> seen;
    for (const fs::DriveMapping& drive : drives_.Mappings()) {
      std::error_code error;
      if (!std::filesystem::is_directory(drive.hostDirectory, error)) continue;
      for (auto it = std::filesystem::recursive_directory_iterator(
               drive.hostDirectory, std::filesystem::directory_options::skip_permission_denied, error);
           !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || !seen.insert(it->path().lexically_normal()).second) continue;
        const std::optional<std::string> windows = drives_.ToWindows(it->path());
        if (!windows) continue;
        const std::string key = PathKey(*windows);
        if (it->is_symlink(error)) Resolve(key, *windows);
        ReadFile(key, *windows, it->path());
      }
    }
    report_.files = files_.size();
  }

  void CheckReferencesNameFiles() {
    std::map<std::string, bool> unscanned;  // PathKeys the scan did not find: whether the file exists
    for (const auto& [key, file] : files_) {
      for (const cad::Reference& reference : file.references) {
        ++report_.references;
        const std::string target = PathKey(reference.path);
        wanted_.insert(target);
        if (files_.count(target)) continue;
        auto [exists, fresh] = unscanned.try_emplace(target, false);
        if (fresh)
          exists->second = Resolve(target, reference.path) != SymlinkEscapes::State::Missing && IsFile(reference.path);
        if (!exists->second) Problem(fmt::format("{}: {}: no such file", file.windowsPath, Describe(reference)));
      }
    }
  }

  void ReadLinks() {
    auto rows =
        connection_.Execute(fmt::format("SELECT {0}, {1}, {2} FROM {3} ORDER BY {0}, {1}, {2}", schema::ParentUniqueId,
                                        schema::ChildUniqueId, schema::ParentChildIndex, schema::ParentChildTable));
    while (rows->Next()) {
      const Link link{Number(rows->Value(0)), Number(rows->Value(1)), Number(rows->Value(2))};
      links_.push_back(link);
      wantedUids_.insert(link.parent);
      wantedUids_.insert(link.child);
      componentLinks_.insert({link.parent, link.child, link.index});
      anyLinks_.insert({link.parent, link.child});
    }
    report_.links = links_.size();
  }

  // One pass over the document table; only the rows that a file or a link
  // needs are kept, so that many unrelated rows cost time but no memory.
  void ReadDocuments() {
    for (const auto& [key, file] : files_) wanted_.insert(key);
    auto rows = connection_.Execute(fmt::format("SELECT {}, {}, {}, {} FROM {}", schema::UniqueId, schema::Kind,
                                                schema::FileDirectory, schema::FileName, schema::DocumentTable));
    while (rows->Next()) {
      const std::int64_t uid = Number(rows->Value(0));
      DocumentRow row{rows->Value(1), rows->Value(2) + rows->Value(3)};
      if (row.kind == "0") continue;
      ++report_.documents;
      const std::string key = PathKey(row.path);
      if (damaged_.count(key)) wanted_.insert(key);
      // A registered file that the scan did not find is missing or lies
      // behind a directory symlink: one that stays beneath the drive root is
      // read through it.
      if (!rows->Value(3).empty() && !files_.count(key) && !damaged_.count(key) &&
          Resolve(key, row.path) == SymlinkEscapes::State::Beneath && IsFile(row.path)) {
        ReadFile(key, row.path, *drives_.ToHost(row.path));
        wanted_.insert(key);
      }
      const bool wanted = !rows->Value(3).empty() && wanted_.count(key);
      if (wanted) {
        auto [earlier, fresh] = uidByPath_.emplace(key, uid);
        if (!fresh && earlier->second != uid)
          Problem(fmt::format("{}: registered twice, as unique IDs {} and {}", row.path, earlier->second, uid));
      }
      if ((wanted || wantedUids_.count(uid)) && !documents_.emplace(uid, std::move(row)).second) heldTwice_.insert(uid);
    }
  }

  void CheckLinks() {
    for (const Link& link : links_) {
      // The rows of a unique ID held twice cannot be told apart; the ID is reported.
      if (heldTwice_.count(link.parent) || heldTwice_.count(link.child)) continue;
      const std::string name = fmt::format("parent-child row {} -> {} (index {})", link.parent, link.child, link.index);
      const auto parent = documents_.find(link.parent);
      const auto child = documents_.find(link.child);
      if (parent == documents_.end()) {
        Problem(fmt::format("{}: no document row for the parent", name));
        continue;
      }
      if (child == documents_.end()) {
        Problem(fmt::format("{}: no document row for the child", name));
        continue;
      }
      const std::string parentKey = PathKey(parent->second.path);
      const auto file = files_.find(parentKey);
      // A damaged file or one outside its drive is reported as such.
      if (file == files_.end() && (damaged_.count(parentKey) || outside_.count(parentKey))) continue;
      if (file == files_.end()) {
        Problem(fmt::format("{}: the parent's file {} does not exist", name, parent->second.path));
        continue;
      }
      const auto targets = file->second.targets.find(PathKey(child->second.path));
      const bool matched = targets != file->second.targets.end() &&
                           (targets->second.view || targets->second.occurrences.count(link.index));
      if (!matched)
        Problem(fmt::format("{}: {} has no component or view reference to {} with that index", name,
                            parent->second.path, child->second.path));
    }
  }

  // Goes the other way, from the files to the database, and finds references whose link row is
  // missing. A parent or child without a document row is passed over, so files that were never
  // registered cause no problem here.
  void CheckReferencesHaveRows() {
    for (const auto& [key, file] : files_) {
      const auto parent = uidByPath_.find(key);
      if (parent == uidByPath_.end()) continue;
      for (const cad::Reference& reference : file.references) {
        // In-context references have no parent-child row: in the sample, the hub's reference to
        // the shaft needs none.
        if (reference.kind == cad::ReferenceKind::InContext) continue;
        const auto child = uidByPath_.find(PathKey(reference.path));
        if (child == uidByPath_.end()) continue;
        const bool found = reference.kind == cad::ReferenceKind::Component
                               ? componentLinks_.count({parent->second, child->second, reference.occurrence}) > 0
                               : anyLinks_.count({parent->second, child->second}) > 0;
        if (!found)
          Problem(fmt::format("{}: {} has no parent-child row {} -> {}", file.windowsPath, Describe(reference),
                              parent->second, child->second));
      }
    }
  }

  bool IsFile(const std::string& path) const {
    const std::optional<std::filesystem::path> host = drives_.ToHost(path);
    std::error_code error;
    return host && std::filesystem::is_regular_file(*host, error);
  }

  static std::string Driver(const InstallationConfig& config) {
    const auto source = config.dataSources.find(config.databaseSource);
    return source != config.dataSources.end() ? source->second.driver : "";
  }

  // SQLite's own check of every page and index; other back ends keep their
  // pages to themselves. False when it found damage.
  bool CheckDatabaseIntegrity() {
    if (driver_ != "QSQLITE") return true;
    bool whole = true;
    try {
      auto rows = connection_.Execute("PRAGMA integrity_check");
      while (rows->Next()) {
        const std::string line = rows->Value(std::size_t{0});
        if (line == "ok") continue;
        whole = false;
        Problem(fmt::format("the SQLite database is damaged: {}", line));
      }
    } catch (const DatabaseError& failure) {
      // Damage in the schema's own pages stops the check itself.
      const std::string text = failure.what();
      whole = false;
      Problem(fmt::format("the SQLite database is damaged: its integrity check stopped: {}",
                          text.substr(0, text.find('\n'))));
    }
    if (!whole) Problem("the damaged database was not compared with the files");
    return whole;
  }

  void ReportFilesOutside() {
    for (auto& [key, line] : outside_) Problem(std::move(line));
  }

  // A file that is no document is damage where the installation expects a
  // document: a document row or a reference names it, or it has the
  // extension of a document. Other files on the drives are not the vault's.
  void ReportDamagedFiles() {
    for (const auto& [key, file] : damaged_) {
      // An unreadable "NOTES.TXT" that no row or reference names is therefore ignored, while an
      // unreadable "A.SLDPRT" is always reported.
      if (!wanted_.count(key) && !HasDocumentExtension(key)) continue;
      Problem(fmt::format("{}: not a valid document: {}", file.windowsPath, file.reason));
    }
  }

  static bool HasDocumentExtension(std::string_view key) {
    for (std::string_view extension : {".SLDASM", ".SLDPRT", ".SLDDRW"}) {
      // The length test comes first because the subtraction would wrap around for a key shorter
      // than the extension.
      if (key.size() >= extension.size() && EqualsIgnoreCase(key.substr(key.size() - extension.size()), extension))
        return true;
    }
    return false;
  }

  struct DamagedFile {
    std::string windowsPath;
    std::string reason;
  };

  fs::DriveMap drives_;
  SymlinkEscapes escapes_;
  DatabaseConnection& connection_;
  std::string driver_;                          // the Qt SQL driver of the data source
  std::map<std::string, DamagedFile> damaged_;  // by PathKey
  std::map<std::string, std::string> outside_;  // the problem line of a file outside its drive, by PathKey
  VerifyReport report_;
  std::map<std::string, ScannedFile> files_;  // by PathKey
  std::set<std::string> wanted_;              // PathKeys of the files and of every reference
  std::set<std::int64_t> wantedUids_;
  std::vector<Link> links_;
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> componentLinks_;
  std::set<std::pair<std::int64_t, std::int64_t>> anyLinks_;
  std::map<std::int64_t, DocumentRow> documents_;
  std::set<std::int64_t> heldTwice_;  // unique IDs of more than one kept row
  std::map<std::string, std::int64_t> uidByPath_;
};

}  // namespace

// The wording says "agree" whatever the problems list holds, so it suits only a report without
// problems.
std::string VerifyReport::Summary() const {
  return fmt::format("{} document files, {} references, {} document rows and {} parent-child rows agree", files,
                     references, documents, links);
}

// Disagreements come back in the report, but a DatabaseError from reading the links or documents
// passes through to the caller; only the integrity check turns one into a problem.
VerifyReport VerifyInstallation(const InstallationConfig& config, DatabaseConnection& connection) {
  return Verifier(config, connection).Run();
}

}  // namespace velmora::install
