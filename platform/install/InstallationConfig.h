#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fs/CodePage.h"
#include "fs/DriveMap.h"
#include "sql/DataSource.h"

namespace velmora::install {

// A bad or missing installation. The text names the file and the place.
class InstallationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The configuration of an installation folder (installation.toml).
struct InstallationConfig {
  std::filesystem::path root;        // the installation folder (host path)
  std::filesystem::path tempFolder;  // host path
  std::string usersDirectory;        // Windows path text, ends with "\"
  // Windows folders (ending with "\") whose documents, in them or below,
  // are never duplicated: standard and purchased parts.
  std::vector<std::string> libraryFolders;
  // A library folder the written configuration names in a comment while
  // libraryFolders is empty; "" for none.
  std::string libraryFolderExample;
  std::vector<fs::DriveMapping> drives;  // host directories absolute
  std::map<std::string, sql::DataSource> dataSources;
  std::string databaseSource = "VELMORA";
  std::string databaseUser = "DBA";
  std::string passwordEnvironment = "VELMORA_DB_PASSWORD";  // variable that holds the password
  std::filesystem::path passwordFile;                       // or a file readable only by its owner
  std::map<std::string, std::string> pdmOptions;            // what "GetOption" answers
  int waitUnitMilliseconds = 0;                             // "Wait n" waits n times this
  fs::CodePage codePage;                                    // of the message, parameter, answer and script files
};

// Reads DIR/installation.toml. Throws InstallationError.
InstallationConfig LoadInstallationConfig(const std::filesystem::path& installationFolder);
// Writes config.root/installation.toml; paths inside the folder are written
// relative to it. Throws InstallationError.
void WriteInstallationConfig(const InstallationConfig& config);
// The database password: the environment variable, else the password file, else "".
// Throws InstallationError when the file is readable by others than its owner.
std::string ReadDatabasePassword(const InstallationConfig& config);

}  // namespace velmora::install
