/*
 * Asks fs::NetworkFileSystem about a path and throws an InstallationError with the reason and the
 * remedy if it names a network file system. One check is for the SQLite database of the configured
 * data source, the other for a folder guarded by a lock. Both return silently otherwise, and they
 * protect the data only if they run before the database or the folder is put to use.
 */
#include "install/NetworkStorage.h"

#include <fmt/format.h>

#include "fs/FileSystemKind.h"

namespace velmora::install {
namespace {

constexpr const char* kLayout =
    "Keep the installation folder on a local disk of each workstation, the vault's drive roots on the share and the "
    "database on a database server (docs/installation.md, docs/database.md).";

}  // namespace

void RefuseNetworkDatabase(const InstallationConfig& config) {
  // Looks only at the data source that databaseSource names. A name missing from dataSources
  // passes here, as does another driver, because then there is no SQLite file to examine.
  const auto source = config.dataSources.find(config.databaseSource);
  if (source == config.dataSources.end() || source->second.driver != "QSQLITE") return;
  const std::filesystem::path file = sql::SqliteFile(source->second);
  if (const auto kind = fs::NetworkFileSystem(file))
    throw InstallationError(fmt::format(
        "The SQLite database {} lies on a network file system ({}): SQLite's locks do not hold between "
        "workstations or between mounts of one share, so wizards on several of them would register the same unique "
        "IDs and damage the database. Keep the database on a database server (PostgreSQL or ODBC, see "
        "docs/database.md) and the installation folder on a local disk of each workstation (docs/installation.md).",
        file.string(), *kind));
}

void RefuseNetworkFolder(const std::filesystem::path& folder, LockedFolder kind) {
  const auto system = fs::NetworkFileSystem(folder);
  if (!system) return;
  // The two kinds differ in the harm and in the remedy: the message for a session folder also
  // names the settings that move it to a local disk.
  if (kind == LockedFolder::Journals)
    throw InstallationError(fmt::format(
        "The journal folder {} lies on a network file system ({}): the lock that tells a running duplication from "
        "an interrupted one does not hold between workstations or between mounts of one share, so one "
        "workstation's recovery could remove the copies of a duplication still running on another. {}",
        folder.string(), *system, kLayout));
  throw InstallationError(fmt::format(
      "The session's temporary folder {} lies on a network file system ({}): the lock that tells a live session "
      "from a dead one does not hold between workstations or between mounts of one share, so another start could "
      "remove it while this session uses it. Set $XDG_RUNTIME_DIR or $VELMORA_RUNTIME_DIR to a local folder, or "
      "give the installation a local temp_folder. {}",
      folder.string(), *system, kLayout));
}

}  // namespace velmora::install
