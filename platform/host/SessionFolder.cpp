#include "host/SessionFolder.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "install/InstallationConfig.h"

namespace velmora::host {

SessionFolder::SessionFolder(const std::vector<std::filesystem::path>& places) {
  std::string reason = "no place for the session's temporary folder";
  for (const std::filesystem::path& place : places) {
    // mkdtemp makes the folder with mode 0700 and fails rather than take one
    // that exists.
    std::string pattern = (place / "velmora-session-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
      return;
    }
    reason = fmt::format("{}: cannot make the session's temporary folder: {}", place.string(), std::strerror(errno));
  }
  throw install::InstallationError(reason);
}

SessionFolder::~SessionFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::filesystem::path> SessionFolder::Places(const std::filesystem::path& installationTemp) {
  std::vector<std::filesystem::path> places;
  for (const char* variable : {"XDG_RUNTIME_DIR", "VELMORA_RUNTIME_DIR"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') places.emplace_back(value);
  places.push_back(installationTemp);
  return places;
}

}  // namespace velmora::host
