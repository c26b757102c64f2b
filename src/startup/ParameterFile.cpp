#include "startup/ParameterFile.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "files/FileOperations.h"
#include "files/FileServices.h"
#include "form/WizardForm.h"
#include "startup/ParameterFormat.h"
#include "startup/SettingKeys.h"
#include "wizard/WizardContext.h"

namespace velmora {
namespace {

constexpr std::string_view kParameterFileName = "AsmWizard.par";
// The new text is written here first and then renamed over the file.
constexpr std::string_view kSavingSuffix = ".saving";

std::string UserFolderName(std::string userName) {
  std::replace(userName.begin(), userName.end(), ' ', '_');
  return userName;
}

bool HoldsLineBreak(std::string_view value) { return value.find_first_of("\r\n") != std::string_view::npos; }

// The key of the first setting whose value would not stay on its line: a
// line break in it would end the line and start a setting of its own.
std::optional<std::string_view> KeyWithLineBreak(const WizardSettings& settings) {
  for (const std::string& pattern : settings.filterPatterns)
    if (HoldsLineBreak(pattern)) return "FILTER";
  for (const SettingKey& entry : ScalarSettingKeys())
    if (HoldsLineBreak(SettingValueText(settings, entry))) return entry.key;
  for (const std::string& field : settings.fieldsToRead)
    if (HoldsLineBreak(field)) return "FIELDTOREAD";
  return std::nullopt;
}

}  // namespace

std::string ParameterFilePath(const WizardContext& ctx) {
  return ctx.UsersDirectory + UserFolderName(ctx.UserName) + "\\" + std::string(kParameterFileName);
}

void LoadSettings(WizardContext& ctx) {
  ctx.UsersDirectory = ctx.services.usersDirectory;
  const FileServices& files = ctx.services.files;
  const std::string path = ParameterFilePath(ctx);
  if (!FileExists(files, path)) return;

  const ParameterFileContent content = ReadParameterLines(files.ReadTextLines(path), ctx.Settings);
  for (const std::string& field : content.fieldsToRead) ctx.form.FieldsToRead.AddItem(field);
  // The box's change handler turns the text into the filter patterns.
  ctx.form.FilterEditBox.SetText(content.filterText);
}

void SaveSettings(WizardContext& ctx) {
  FileServices& files = ctx.services.files;
  const std::string path = ParameterFilePath(ctx);
  const std::string folder = ctx.UsersDirectory + UserFolderName(ctx.UserName);
  if (!files.DirectoryExists(folder)) {
    throw FileError(fmt::format("The parameters were not saved: the user folder {} does not exist", folder));
  }
  // Renaming would replace a read-only file that opening could not write.
  if (FileExists(files, path) && (files.GetAttributes(path) & FileAttribute::ReadOnly) != 0) {
    throw FileError(fmt::format("The parameters were not saved: {} is read-only", path));
  }

  if (const auto key = KeyWithLineBreak(ctx.Settings)) {
    throw FileError(fmt::format("The parameters were not saved: the value of {} holds a line break (CR or LF)", *key));
  }

  const std::string saving = path + std::string(kSavingSuffix);
  try {
    files.WriteText(saving, FormatParameterFile(ctx.Settings), TextMode::Write);
    files.ReplaceFile(saving, path);
  } catch (const FileError& error) {
    try {
      if (files.FileExists(saving)) files.DeleteFile(saving);
    } catch (const FileError&) {
      // The save failed already; a leftover temporary file does no harm to
      // the parameters themselves.
    }
    throw FileError(fmt::format("The parameters were not saved to {}: {}", path, error.what()));
  }
}

}  // namespace velmora
