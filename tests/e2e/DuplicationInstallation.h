#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunProcess.h"
#include "TempDir.h"
#include "cad/DocumentFile.h"
#include "host/LocalPlatform.h"
#include "install/Manifest.h"
#include "pdm/Database.h"

namespace velmora::test {

// The files and folders under an installation's drive folders, by their path
// relative to the installation: a file's bytes, "<folder>" for a folder.
using FileTree = std::map<std::string, std::string>;

// One copy a duplication reported: its source and the copy.
struct Copy {
  std::string source;
  std::string copy;
  bool operator==(const Copy&) const = default;
};
void PrintTo(const Copy& copy, std::ostream* out);

// A fresh installation of a manifest that dupwiz duplicates in, and what a
// test checks there: the files on its drives, the rows of its database and
// the references inside its document files. prepare runs on the folder after
// it is made and before anything reads it (a database moved elsewhere, a
// file removed).
class DuplicationInstallation {
 public:
  explicit DuplicationInstallation(const install::Manifest& manifest,
                                   const std::function<void(const std::filesystem::path&)>& prepare = {});

  const std::filesystem::path& Folder() const { return folder_; }

  // dupwiz --installation FOLDER args...
  ProcessResult Run(const std::vector<std::string>& args) const;
  // dupwiz --installation FOLDER --select selection duplicate args... --json
  ProcessResult Duplicate(const std::string& selection, const std::vector<std::string>& args) const;
  // dupwiz-vault command FOLDER args...
  ProcessResult Vault(const std::string& command, const std::vector<std::string>& args = {}) const;

  FileTree Files() const;
  // The host file of a Windows path on a mapped drive.
  std::filesystem::path Host(const std::string& windowsPath) const;
  // The path of that file relative to the installation, as Files() names it.
  std::string Relative(const std::string& windowsPath) const;
  cad::DocumentFile Document(const std::string& windowsPath) const;

  // The rows of a statement with bound parameters, each value as text.
  std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<SqlValue>& params = {}) const;
  std::size_t DocumentRowCount() const;

 private:
  TempDir temp_;
  TempDir home_;
  std::filesystem::path folder_;
  std::unique_ptr<host::LocalPlatform> platform_;
};

// The copies of duplication.copies, in their order.
std::vector<Copy> ReportedCopies(const nlohmann::json& state);

// What a successful duplication leaves: every file and folder that was there
// is as it was, byte for byte; the new files are exactly the copies, each
// with its source's payload; and every reference of a copy is its source's,
// pointed at the copy where it named a document of this duplication.
void ExpectCopiesOnly(const DuplicationInstallation& installation, const FileTree& before,
                      const std::vector<Copy>& copies);

}  // namespace velmora::test
