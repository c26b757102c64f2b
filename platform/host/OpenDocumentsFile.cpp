#include "host/OpenDocumentsFile.h"

#include <fmt/format.h>

#include <fstream>
#include <string_view>

#include "host/SessionFolder.h"
#include "install/InstallationConfig.h"
#include "journal/JournalFields.h"

namespace velmora::host {

namespace {

namespace fsys = std::filesystem;

// The installation as both sides name it.
std::string InstallationKey(const fsys::path& installation) {
  std::error_code ignored;
  return fsys::weakly_canonical(fsys::absolute(installation, ignored), ignored).string();
}

}  // namespace

void WriteOpenDocuments(const fsys::path& sessionFolder, const fsys::path& installation,
                        const std::vector<std::string>& paths) {
  std::string text = journal::EscapedField(InstallationKey(installation)) + "\n";
  for (const std::string& path : paths) text += journal::EscapedField(path) + "\n";
  const fsys::path file = sessionFolder / kOpenDocumentsFile;
  const fsys::path written = sessionFolder / (std::string(kOpenDocumentsFile) + ".new");
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw install::InstallationError(fmt::format("Cannot write {}", written.string()));
  }
  std::error_code error;
  fsys::rename(written, file, error);
  if (error) throw install::InstallationError(fmt::format("Cannot write {}: {}", file.string(), error.message()));
}

std::vector<OpenDocument> OpenInLiveSessions(const std::vector<fsys::path>& places, const fsys::path& installation) {
  const std::string key = InstallationKey(installation);
  std::vector<OpenDocument> open;
  for (const fsys::path& session : SessionFolder::Live(places)) {
    std::ifstream in(session / kOpenDocumentsFile, std::ios::binary);
    std::string line;
    if (!std::getline(in, line)) continue;
    try {
      if (journal::UnescapedField(line) != key) continue;
      while (std::getline(in, line))
        if (!line.empty()) open.push_back({journal::UnescapedField(line), session});
    } catch (const std::exception&) {
      // A file of another version.
    }
  }
  return open;
}

}  // namespace velmora::host
