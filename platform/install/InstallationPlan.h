#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "install/InstallationConfig.h"
#include "install/Manifest.h"
#include "pdm/Database.h"

namespace velmora::install {

// One document file to write: the document's own file or one of its copies in
// the shared check-in or local check-out directory.
struct PlannedFile {
  std::filesystem::path hostPath;
  std::string windowsPath;
  const ManifestDocument* document = nullptr;
  std::string copy;  // "vault", "shared" or "local": marks the payload so that tests can tell copies apart
};

struct PlannedLink {
  std::int32_t parent = 0;
  std::int32_t child = 0;
  int index = 0;
};

// Everything an installation will hold, worked out and checked before anything
// is written, so that a bad manifest creates nothing.
struct InstallationPlan {
  InstallationConfig config;
  std::vector<std::filesystem::path> folders;  // in creation order
  std::vector<PlannedFile> files;
  std::vector<std::string> documentColumns;
  std::vector<std::vector<SqlValue>> documentRows;  // documents and projects, in documentColumns order
  std::vector<PlannedLink> links;
  std::vector<std::string> addedColumns;
  std::int32_t firstUnrelatedUid = 0;
  std::int64_t unrelated = 0;
};

// The PDM options of a new installation for the given user.
std::map<std::string, std::string> DefaultPdmOptions(const std::string& user);

// Works out the installation of manifest in folder root (absolute). The manifest
// must outlive the plan. Throws InstallationError naming the manifest's place.
InstallationPlan PlanInstallation(const std::filesystem::path& root, const Manifest& manifest);

}  // namespace velmora::install
