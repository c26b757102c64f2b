#include <array>
#include <charconv>

#include "files/FileServices.h"
#include "form/UiServices.h"
#include "pdm/CommandChannel.h"
#include "pdm/FieldNames.h"
#include "text/TrimBlanks.h"
#include "text/UpperCaseKey.h"

namespace velmora {

namespace {

constexpr std::array<std::string_view, 5> kLanguageFiles = {
    "LANG\\ENGLISH\\dbfields.msg", "LANG\\ITALIAN\\dbfields.msg", "LANG\\FRENCH\\dbfields.msg",
    "LANG\\GERMAN\\dbfields.msg",  "LANG\\SPANISH\\dbfields.msg",
};

// The language file of a DATABASE_LOCALIZATION value; English for any value
// the table does not know, also one that is not a number.
std::string_view LanguageFile(std::string_view option) {
  const std::string_view text = TrimBlanks(option);
  int number = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return kLanguageFiles[0];
  if (number < 0 || number >= static_cast<int>(kLanguageFiles.size())) return kLanguageFiles[0];
  return kLanguageFiles[static_cast<std::size_t>(number)];
}

// "VELMORA_" + name + ".MSG", in any letter case.
bool IsExtraMessageFile(std::string_view fileName) {
  constexpr std::string_view prefix = "VELMORA_";
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view baseName = fileName.substr(0, dot);
  return baseName.size() >= prefix.size() && EqualsIgnoreCase(baseName.substr(0, prefix.size()), prefix) &&
         EqualsIgnoreCase(fileName.substr(dot + 1), "MSG");
}

// The language number, asked with command errors kept from the user; errors
// are shown again afterwards whatever happens.
std::string AskLocalization(CommandChannel& channel) {
  struct ShowErrorsAgain {
    CommandChannel& channel;
    ~ShowErrorsAgain() { channel.SetShowCommandErrors(true); }
  } restore{channel};
  channel.SetShowCommandErrors(false);
  return channel.GetOption("DATABASE_LOCALIZATION").value_or("");
}

bool LoadMessageFiles(const HostPath& installationPath, const FileServices& files, CommandChannel& channel,
                      FieldNames& names) {
  const std::string language = AskLocalization(channel);
  if (installationPath.Empty()) return false;

  const HostPath mainFile = installationPath.Join("velmora.msg");
  if (!files.HostFileExists(mainFile)) return false;
  LoadMessageFile(files, mainFile, names);

  if (!language.empty()) {
    const HostPath languageFile = installationPath.Join(LanguageFile(language));
    if (!files.HostFileExists(languageFile)) return false;
    LoadMessageFile(files, languageFile, names);
  }

  for (const std::string& fileName : files.ListHostFolder(installationPath)) {
    if (IsExtraMessageFile(fileName)) LoadMessageFile(files, installationPath.Join(fileName), names);
  }
  return true;
}

}  // namespace

bool LoadLocalization(bool reportFailure, const HostPath& installationPath, const FileServices& files,
                      CommandChannel& channel, UiServices& ui, FieldNames& names) {
  names = FieldNames{};
  const bool loaded = LoadMessageFiles(installationPath, files, channel, names);
  if (!loaded && reportFailure) ui.MessageBox("Could not open the localization file");
  // Creates the channel's application object without reaching the host.
  channel.SendCommand("");
  return loaded;
}

}  // namespace velmora
