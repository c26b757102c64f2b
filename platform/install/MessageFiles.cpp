#include "install/MessageFiles.h"

#include <fmt/core.h>

#include <fstream>
#include <string>

#include "install/InstallationConfig.h"
#include "install/InstallationLayout.h"
#include "install/Schema.h"

namespace velmora::install {
namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw InstallationError(fmt::format("{}: cannot write the message file", file.string()));
}

std::string Entry(std::string_view key, std::string_view name) { return fmt::format("{}\t\"{}\"\r\n", key, name); }

std::string MainFile() {
  std::string text = "; Table and field names of the Velmora PDM database\r\n";
  for (const auto& [key, name] : kLogicalNames) text += Entry(key, name);
  return text;
}

std::string LanguageFile(std::string_view language) {
  // Every language names the fields alike here; the file exists so that the
  // localization option finds one for each language.
  std::string text = fmt::format("; Field names, {}\r\n", language);
  for (const auto& [key, name] : kLogicalNames)
    if (key.substr(0, 11) == "NAME_FIELD_") text += Entry(key, name);
  return text;
}

std::string ExtraFile() {
  // An extra file may use the blank form of an entry as well as the TAB form.
  return "; Names added by this installation\r\n"
         "NAME_FIELD_PROJECT \"PROJECT\"\r\n"
         "NAME_FIELD_UPDATE_STAMP\t\"UPDATE_STAMP\"\r\n"
         "NAME_CUSTOM_VAULT_TITLE\t\"Velmora local vault\"\r\n";
}

}  // namespace

void WriteMessageFiles(const std::filesystem::path& installationFolder) {
  WriteFile(installationFolder / layout::MainMessageFile, MainFile());
  for (std::string_view language : layout::Languages) {
    const std::filesystem::path folder = installationFolder / "LANG" / language;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
      throw InstallationError(fmt::format("{}: cannot create the folder: {}", folder.string(), error.message()));
    WriteFile(folder / layout::LanguageMessageFile, LanguageFile(language));
  }
  WriteFile(installationFolder / layout::ExtraMessageFile, ExtraFile());
}

}  // namespace velmora::install
