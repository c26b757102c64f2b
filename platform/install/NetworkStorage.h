#pragma once

#include <filesystem>

#include "install/InstallationConfig.h"

namespace velmora::install {

// What of an installation must lie on a local disk of the workstation that
// uses it: the SQLite database, whose locks do not hold between machines or
// between two mounts of one share, and the folders whose flock tells a live
// session or run from a dead one, which does not either. A start that went
// on there would let two wizards register the same unique IDs, or let one
// workstation's cleanup remove what another is still working in.

// Throws InstallationError when the data source of config is an SQLite
// database on a network file system.
void RefuseNetworkDatabase(const InstallationConfig& config);

enum class LockedFolder { Journals, Session };
// Throws InstallationError when folder, the installation's journal folder or
// a session's temporary folder, lies on a network file system.
void RefuseNetworkFolder(const std::filesystem::path& folder, LockedFolder kind);

}  // namespace velmora::install
