#include <fmt/core.h>

#include <toml++/toml.h>
#include <fstream>
#include <sstream>

#include "install/InstallationConfig.h"
#include "install/InstallationLayout.h"

namespace velmora::install {
namespace {

// Inside the installation folder a path is written relative to it, so that the
// folder can be moved as a whole.
std::string PathText(const std::filesystem::path& root, const std::filesystem::path& path) {
  const std::filesystem::path relative = path.lexically_relative(root);
  if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
  return path.string();
}

std::string DriveKey(const std::string& root) {
  // "C:" is written as C; a share keeps its text.
  if (root.size() == 2 && root[1] == ':') return root.substr(0, 1);
  return root;
}

// Whether a key or a text of the table holds a line break.
bool HasLineBreak(const toml::table& table) {
  for (const auto& [key, node] : table) {
    if (key.str().find('\n') != std::string_view::npos) return true;
    if (const auto* text = node.as_string(); text != nullptr && text->get().find('\n') != std::string::npos)
      return true;
    if (const auto* inner = node.as_table(); inner != nullptr && HasLineBreak(*inner)) return true;
  }
  return false;
}

// toml++ writes a key bare when its only characters besides letters, digits,
// "_" and "-" are line breaks, TABs or "'", and then no reader can read it.
bool WrittenBareWrongly(std::string_view key) {
  bool odd = false;
  for (const char c : key) {
    const bool bare =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (c == '\n' || c == '\t' || c == '\'') {
      odd = true;
    } else if (!bare) {
      return false;  // written in quotes, with escapes
    }
  }
  return odd;
}

void RefuseUnwritableKeys(const std::filesystem::path& file, const std::string& place, const toml::table& table) {
  for (const auto& [key, node] : table) {
    const std::string name = fmt::format("{}.{}", place, key.str());
    if (WrittenBareWrongly(key.str()))
      throw InstallationError(
          fmt::format("{}: {}: a name with a line break, a TAB or \"'\" cannot be written", file.string(), name));
    if (const auto* inner = node.as_table()) RefuseUnwritableKeys(file, name, *inner);
  }
}

// One section at a time, so that the file reads in the order people look for things.
// Throws before anything is written when a name cannot be written.
void WriteSection(std::ostream& out, const std::filesystem::path& file, std::string_view name, toml::table table) {
  RefuseUnwritableKeys(file, std::string(name), table);
  // Texts are written as they stand ('C:\VAULT\') where they can be. toml++
  // would write a line break into a literal string too, where a reader drops a
  // leading one or refuses the file: such a section is written with escapes.
  const toml::format_flags flags =
      HasLineBreak(table) ? toml::toml_formatter::default_flags & ~(toml::format_flags::allow_literal_strings |
                                                                    toml::format_flags::allow_multi_line_strings)
                          : toml::toml_formatter::default_flags | toml::format_flags::allow_literal_strings;
  toml::table section;
  section.insert(name, std::move(table));
  out << toml::toml_formatter(section, flags) << "\n\n";
}

}  // namespace

void WriteInstallationConfig(const InstallationConfig& config) {
  const std::filesystem::path file = config.root / layout::ConfigFile;
  std::ostringstream out;
  out << "# Installation of the Velmora PDM with its local vault.\n"
         "# The database password is not kept here: see password_env and password_file.\n\n";

  toml::table installation;
  installation.insert("temp_folder", PathText(config.root, config.tempFolder));
  installation.insert("users_directory", config.usersDirectory);
  installation.insert("database_source", config.databaseSource);
  installation.insert("database_user", config.databaseUser);
  installation.insert("password_env", config.passwordEnvironment);
  installation.insert("password_file", config.passwordFile.empty() ? "" : PathText(config.root, config.passwordFile));
  installation.insert("code_page", config.codePage.Name());
  if (!config.libraryFolders.empty()) {
    toml::array folders;
    for (const std::string& folder : config.libraryFolders) folders.push_back(folder);
    installation.insert("library_folders", std::move(folders));
  }
  WriteSection(out, file, "installation", std::move(installation));
  if (config.libraryFolders.empty() && !config.libraryFolderExample.empty()) {
    // Still in the [installation] table: a line taken in as it stands works.
    toml::array example;
    example.push_back(config.libraryFolderExample);
    out << "# Documents in these Windows folders and below are never duplicated (standard and\n"
           "# purchased parts); a component there is kept, as a filtered one is:\n"
           "# library_folders = "
        << toml::toml_formatter(example,
                                toml::toml_formatter::default_flags | toml::format_flags::allow_literal_strings)
        << "\n\n";
  }

  toml::table drives;
  for (const fs::DriveMapping& mapping : config.drives)
    drives.insert(DriveKey(mapping.root), PathText(config.root, mapping.hostDirectory));
  WriteSection(out, file, "drives", std::move(drives));

  toml::table sources;
  for (const auto& [name, source] : config.dataSources) {
    toml::table table;
    table.insert("driver", source.driver);
    table.insert("database", source.database);
    if (!source.host.empty()) table.insert("host", source.host);
    if (source.port != 0) table.insert("port", source.port);
    if (!source.options.empty()) table.insert("options", source.options);
    sources.insert(name, std::move(table));
  }
  WriteSection(out, file, "data_sources", std::move(sources));

  toml::table options;
  for (const auto& [name, value] : config.pdmOptions) options.insert(name, value);
  WriteSection(out, file, "options", std::move(options));

  toml::table host;
  host.insert("wait_unit_ms", config.waitUnitMilliseconds);
  WriteSection(out, file, "host", std::move(host));

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << out.str();
  stream.close();
  if (!stream) throw InstallationError(fmt::format("{}: cannot write the installation configuration", file.string()));
}

}  // namespace velmora::install
