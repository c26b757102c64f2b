#pragma once

#include <filesystem>

#include "install/DatabaseTarget.h"
#include "install/Manifest.h"

namespace velmora::install {

// Builds the installation of manifest in folder, which must not exist or be
// empty but for the unixODBC files of its data source (odbc.ini,
// odbcinst.ini): configuration, message files, database tables and rows (in
// the target database), users' folders, temporary folder and the document
// files in the vault. On failure it removes all it made, rolls the database
// back, and throws InstallationError (or the error of the failing service).
void CreateInstallation(const std::filesystem::path& folder, const Manifest& manifest,
                        const DatabaseTarget& target = {});

}  // namespace velmora::install
