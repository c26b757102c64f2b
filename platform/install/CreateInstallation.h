#pragma once

#include <filesystem>

#include "install/Manifest.h"

namespace velmora::install {

// Builds the installation of manifest in folder, which must not exist or be
// empty: configuration, message files, database, users' folders, temporary
// folder and the document files in the vault. On failure it removes all it
// made and throws InstallationError (or the error of the failing service).
void CreateInstallation(const std::filesystem::path& folder, const Manifest& manifest);

}  // namespace velmora::install
