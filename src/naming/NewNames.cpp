#include "naming/NewNames.h"

#include <optional>

#include "files/PathParts.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardSettings.h"

namespace velmora {

namespace {

std::string NewDirectory(const WizardSettings& settings, std::string_view directory,
                         SettingChoice<TargetDirectories> targetDirectories) {
  if (targetDirectories != TargetDirectories::NewRoot || settings.newRootDirectory.empty())
    return std::string(directory);
  // A root from the parameter file keeps its text as written; the path
  // needs its "\".
  std::string root = settings.newRootDirectory;
  if (root.back() != '\\') root += '\\';
  if (!settings.keepDirectoryLevels.On()) return root;
  // The levels of a share begin with its server and its share name, so the
  // copies from a share keep apart from those of a drive and the path keeps
  // one "\" between levels.
  if (directory.starts_with("\\\\")) return root + std::string(directory.substr(2));
  // Everything after the first "\": the drive goes, every level stays.
  const auto firstSeparator = directory.find('\\');
  const std::string_view levels =
      firstSeparator == std::string_view::npos ? directory : directory.substr(firstSeparator + 1);
  return root + std::string(levels);
}

// The name with the first exact-case text replaced, or nothing when the
// text is not in the name in any letter case.
std::optional<std::string> ReplaceFirst(std::string_view fileName, const std::string& text, const std::string& with) {
  if (text.empty() || UpperCaseKey(fileName).find(UpperCaseKey(text)) == std::string::npos) return std::nullopt;
  std::string name(fileName);
  // Found in another letter case only: the search succeeded, nothing changes.
  if (const auto at = name.find(text); at != std::string::npos) name.replace(at, text.size(), with);
  return name;
}

std::string WithSuffix(std::string_view fileName, std::string_view affix) {
  const auto dot = fileName.rfind('.');
  // A name without "." takes the suffix at its end.
  if (dot == std::string_view::npos) return std::string(fileName) + std::string(affix);
  return std::string(fileName.substr(0, dot)) + std::string(affix) + std::string(fileName.substr(dot));
}

}  // namespace

NewName BuildNewPath(const WizardSettings& settings, std::string_view directory, std::string_view fileName,
                     std::string_view affix, SettingChoice<NamingMode> namingMode,
                     SettingChoice<TargetDirectories> targetDirectories) {
  std::string newFileName;
  // The replacement is chosen by the setting itself; callers pass the same
  // value as namingMode.
  if (settings.namingMode == NamingMode::Replace) {
    auto replaced = ReplaceFirst(fileName, settings.replaceText, settings.replaceWithText);
    if (!replaced) return {};
    newFileName = std::move(*replaced);
  } else if (namingMode == NamingMode::Suffix) {
    newFileName = WithSuffix(fileName, affix);
  } else {
    newFileName = std::string(affix) + std::string(fileName);
  }
  return {NewDirectory(settings, directory, targetDirectories) + newFileName, newFileName};
}

std::string FileBaseName(std::string_view path) {
  const std::string name = FileNamePart(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace velmora
