/*
 * Turns a script file into a project and a list of field lines in file order. The text is read and
 * decoded whole before the first line is parsed, and a missing or malformed file ends in
 * RegistrationRefused, never in a partial script. Whether a field exists is left to the
 * registration.
 */
#include "host/ScriptFile.h"

#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "files/FileServices.h"
#include "fs/HostTextFile.h"

namespace velmora::host {

ScriptFile ReadScriptFile(const std::filesystem::path& file, const fs::CodePage& codePage) {
  // With the error code, a path that cannot be examined is refused like a missing file instead of
  // throwing filesystem_error.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw RegistrationRefused(fmt::format("the script file {} does not exist", file.string()));
  std::vector<std::string> lines;
  try {
    lines = fs::SplitTextLines(codePage.Decode(fs::ReadHostFile(file), file.string()));
  } catch (const std::system_error& failure) {
    throw RegistrationRefused(fmt::format("Cannot read {}: {}", file.string(), failure.code().message()));
  } catch (const FileError& failure) {
    throw RegistrationRefused(failure.what());
  }

  auto malformed = [&](std::size_t number, std::string_view what) {
    return RegistrationRefused(fmt::format("the script file {} is malformed: line {} {}", file.string(), number, what));
  };
  ScriptFile script;
  // Tells a missing project line from one with an empty value, which is accepted and still makes a
  // second one an error.
  std::optional<std::string> project;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    // Only the first "=" splits: "A=B=C" gives key "A" and value "B=C", blanks kept.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) throw malformed(i + 1, "has no \"=\"");
    if (equals == 0) throw malformed(i + 1, "has no key before \"=\"");
    std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    if (key == ScriptFile::kProjectKey) {
      if (project) throw malformed(i + 1, "names the project a second time");
      project = std::move(value);
    } else {
      // Repeated keys all stay; the registration takes the first.
      script.fields.push_back({std::move(key), std::move(value)});
    }
  }
  if (!project)
    throw RegistrationRefused(
        fmt::format("the script file {} is malformed: it has no {} line", file.string(), ScriptFile::kProjectKey));
  script.project = std::move(*project);
  return script;
}

}  // namespace velmora::host
