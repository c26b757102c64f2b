/*
 * Builds a throwaway installation, starts the real programs on it and compares what they leave
 * behind. The constructor creates the folder, lets the caller alter it, and only then opens the
 * platform that path mapping and SQL go through. Programs run as separate processes, so a test
 * sees their exit status and output, and reads the files and rows afresh afterwards. A caller
 * takes Files() before a run and hands that tree to ExpectCopiesOnly after it.
 */
#include "DuplicationInstallation.h"

#include <set>

#include "Executables.h"
#include "FileBytes.h"
#include "install/CreateInstallation.h"
#include "pdm/ConnectionValues.h"
#include "text/UpperCaseKey.h"

namespace velmora::test {

// GoogleTest finds this through the namespace of Copy, so a failed comparison of copies prints
// both paths instead of raw bytes.
void PrintTo(const Copy& copy, std::ostream* out) { *out << copy.source << " -> " << copy.copy; }

DuplicationInstallation::DuplicationInstallation(const install::Manifest& manifest,
                                                 const std::function<void(const std::filesystem::path&)>& prepare)
    : folder_(temp_ / "installation") {
  install::CreateInstallation(folder_, manifest);
  if (prepare) prepare(folder_);
  // Made last, so that it is built from the folder as prepare left it.
  platform_ = std::make_unique<host::LocalPlatform>(folder_, "", [](const std::string&) {});
}

ProcessResult DuplicationInstallation::Run(const std::vector<std::string>& args) const {
  // The caller's arguments follow the installation, so they may start with further options before
  // the command, as --select does in Duplicate.
  std::vector<std::string> all{"--installation", folder_.string()};
  all.insert(all.end(), args.begin(), args.end());
  return RunProcess(DupwizExecutable(), all, IsolatedEnvironment(home_.path()), home_.path());
}

ProcessResult DuplicationInstallation::Duplicate(const std::string& selection,
                                                 const std::vector<std::string>& args) const {
  std::vector<std::string> all{"--select", selection, "duplicate"};
  all.insert(all.end(), args.begin(), args.end());
  // Makes standard output one JSON document, which the tests parse even after a failed run.
  all.push_back("--json");
  return Run(all);
}

ProcessResult DuplicationInstallation::Vault(const std::string& command, const std::vector<std::string>& args) const {
  // Here the folder is a plain argument after the command, so this cannot go through Run.
  std::vector<std::string> all{command, folder_.string()};
  all.insert(all.end(), args.begin(), args.end());
  return RunProcess(VaultExecutable(), all, IsolatedEnvironment(home_.path()), home_.path());
}

FileTree DuplicationInstallation::Files() const {
  FileTree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_ / "vault")) {
    const std::string relative = entry.path().lexically_relative(folder_).string();
    // The marker keeps empty folders in the tree, so a folder that a failed run leaves behind
    // makes two trees differ.
    tree[relative] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
  }
  return tree;
}

std::filesystem::path DuplicationInstallation::Host(const std::string& windowsPath) const {
  const auto host = platform_->Drives().ToHost(windowsPath);
  if (!host) throw std::runtime_error(windowsPath + " lies on no mapped drive");
  return *host;
}

std::string DuplicationInstallation::Relative(const std::string& windowsPath) const {
  // Works on the path's text alone: the file need not exist, so a missing copy can still be named.
  return Host(windowsPath).lexically_relative(folder_).string();
}

cad::DocumentFile DuplicationInstallation::Document(const std::string& windowsPath) const {
  return cad::ReadDocumentFile(Host(windowsPath));
}

std::vector<std::vector<std::string>> DuplicationInstallation::Rows(const std::string& sql,
                                                                    const std::vector<SqlValue>& params) const {
  // A new connection for each call reads what the finished programs have stored.
  auto connection = OpenConnection(platform_->SqlDatabase(), platform_->Connection());
  auto rows = connection->Execute(sql, params);
  std::vector<std::vector<std::string>> result;
  while (rows->Next()) {
    std::vector<std::string> row;
    for (std::size_t i = 0; i < rows->Columns().size(); ++i) row.push_back(rows->Value(i));
    result.push_back(std::move(row));
  }
  return result;
}

std::size_t DuplicationInstallation::DocumentRowCount() const {
  return std::stoul(Rows("SELECT COUNT(*) FROM DOCUMENTS").at(0).at(0));
}

std::vector<Copy> ReportedCopies(const nlohmann::json& state) {
  std::vector<Copy> copies;
  // at() throws on a missing key, so output without the list fails the test instead of passing as
  // no copies.
  for (const nlohmann::json& copy : state.at("duplication").at("copies")) {
    copies.push_back({copy.at("source").get<std::string>(), copy.at("copy").get<std::string>()});
  }
  return copies;
}

void ExpectCopiesOnly(const DuplicationInstallation& installation, const FileTree& before,
                      const std::vector<Copy>& copies) {
  const FileTree after = installation.Files();
  // Only the path is reported, because printing the bytes of a document would bury the message.
  for (const auto& [path, bytes] : before) {
    const auto found = after.find(path);
    if (found == after.end()) {
      ADD_FAILURE() << path << " is gone";
    } else if (found->second != bytes) {
      ADD_FAILURE() << path << " changed";
    }
  }
  std::set<std::string> expectedNew;
  std::map<std::string, std::string> copyOf;  // the upper-case source path -> its copy
  for (const Copy& copy : copies) {
    expectedNew.insert(installation.Relative(copy.copy));
    // Windows paths ignore case, so a reference spelled differently from the source still finds
    // its copy.
    copyOf[UpperCaseKey(copy.source)] = copy.copy;
  }
  std::set<std::string> newFiles;
  for (const auto& [path, bytes] : after) {
    // New folders are allowed: a new root such as C:\NEW has to be created for the copies.
    if (!before.contains(path) && bytes != "<folder>") newFiles.insert(path);
  }
  EXPECT_EQ(newFiles, expectedNew) << "the new files are the copies";

  for (const Copy& copy : copies) {
    // The comparison above has already reported a missing copy, and reading it here would only
    // fail again.
    if (!std::filesystem::exists(installation.Host(copy.copy))) continue;
    const cad::DocumentFile source = installation.Document(copy.source);
    const cad::DocumentFile made = installation.Document(copy.copy);
    EXPECT_EQ(made.payload, source.payload) << copy.copy;
    std::vector<cad::Reference> expected = source.references;
    for (cad::Reference& reference : expected) {
      // A reference to a document that was not copied, such as a filtered-out bolt, must still
      // name the source.
      const auto mapped = copyOf.find(UpperCaseKey(reference.path));
      if (mapped != copyOf.end()) reference.path = mapped->second;
    }
    EXPECT_EQ(made.references.size(), expected.size()) << copy.copy;
    // The shorter length keeps the index in range when the counts differ, which the line above
    // reports.
    for (std::size_t i = 0; i < std::min(made.references.size(), expected.size()); ++i) {
      EXPECT_EQ(made.references[i], expected[i])
          << copy.copy << " reference " << i << ": " << made.references[i].path << " instead of " << expected[i].path;
    }
  }
}

}  // namespace velmora::test
