/*
 * Loads the TOML configuration of an installation folder into an InstallationConfig and,
 * separately, fetches the database password. LoadInstallationConfig parses the file and reads its
 * tables through ConfigReader, whose getters check types and fill in fallbacks, and whose Fail
 * ends the load with an InstallationError naming file and key. Relative paths are resolved against
 * the absolute installation folder, so a later change of the working directory does not matter.
 * The password does not enter the config; ReadDatabasePassword looks it up in the environment or a
 * file when called.
 */
#include "install/InstallationConfig.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include <toml++/toml.h>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <initializer_list>

#include "install/InstallationLayout.h"

namespace velmora::install {
namespace {

// Reads one configuration file and names it, with the key, in every complaint.
class ConfigReader {
 public:
  explicit ConfigReader(std::filesystem::path file) : file_(std::move(file)) {}

  // Text, OptionText and DriveRoot end in this call without returning a value, so it must leave by
  // an exception.
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw InstallationError(fmt::format("{}: {}: {}", file_.string(), key, what));
  }

  // Without this check a misspelt key such as "temp_foldr" would silently leave the default in
  // force. A key that is newly read has to be added to the known list of its section as well, or a
  // file that uses it is refused.
  void RejectUnknownKeys(const toml::table& table, const std::string& section,
                         std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : table) {
      bool found = false;
      for (auto name : known) found = found || key.str() == name;
      if (!found) Fail(Join(section, key.str()), "unknown key");
    }
  }

  // The fallback applies only to an absent key: an empty text is returned as it is, and a number
  // or other type fails instead of being converted.
  std::string Text(const toml::table& table, const std::string& section, std::string_view key,
                   std::string fallback) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    if (node->is_string()) return *node->value<std::string>();
    Fail(Join(section, key), "expected a text");
  }

  // Options are texts; whole numbers are taken as their decimal text.
  std::string OptionText(const toml::node& node, const std::string& key) const {
    if (node.is_string()) return *node.value<std::string>();
    // A number loses its notation: 0x1F in the file arrives as "31".
    if (node.is_integer()) return std::to_string(*node.value<std::int64_t>());
    Fail(key, "expected a text");
  }

  std::int64_t Integer(const toml::table& table, const std::string& section, std::string_view key,
                       std::int64_t fallback) const {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    if (!node->is_integer()) Fail(Join(section, key), "expected a whole number");
    return *node->value<std::int64_t>();
  }

  // Null means that the table is absent. The pointer refers into the parsed document, which must
  // outlive its use, and the complaint names the bare key, so this suits top-level tables.
  const toml::table* Table(const toml::table& parent, std::string_view key) const {
    const toml::node* node = parent.get(key);
    if (node == nullptr) return nullptr;
    if (!node->is_table()) Fail(std::string(key), "expected a table");
    return node->as_table();
  }

  std::vector<std::string> TextList(const toml::table& table, const std::string& section, std::string_view key) const {
    std::vector<std::string> texts;
    const toml::node* node = table.get(key);
    if (node == nullptr) return texts;
    if (!node->is_array()) Fail(Join(section, key), "expected a list of texts");
    for (const toml::node& item : *node->as_array()) {
      if (!item.is_string()) Fail(Join(section, key), "expected a list of texts");
      texts.push_back(*item.value<std::string>());
    }
    return texts;
  }

  static std::string Join(const std::string& section, std::string_view key) {
    return section.empty() ? std::string(key) : fmt::format("{}.{}", section, key);
  }

 private:
  std::filesystem::path file_;
};

// With root /srv/app, "tmp" gives /srv/app/tmp and "../shared" gives /srv/shared. The work is on
// the text alone: nothing has to exist, and symbolic links are not followed.
std::filesystem::path UnderRoot(const std::filesystem::path& root, const std::string& text) {
  std::filesystem::path path(text);
  return path.is_absolute() ? path : (root / path).lexically_normal();
}

// "C", "c:" and "\\server\share" name roots; anything else does not.
std::string DriveRoot(const ConfigReader& reader, const std::string& key) {
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) return key + ":";
  if (key.size() == 2 && std::isalpha(static_cast<unsigned char>(key[0])) && key[1] == ':') return key;
  // The search starts behind the two leading backslashes, so \\server without a share part is
  // refused.
  if (key.size() > 2 && key.compare(0, 2, "\\\\") == 0 && key.find('\\', 2) != std::string::npos) return key;
  reader.Fail("drives." + key, "expected a drive letter such as C or a share such as \\\\server\\share");
}

// Where config's own value is passed as the fallback, the default lives in InstallationConfig and
// an absent key leaves it unchanged.
void ReadInstallationSection(const ConfigReader& reader, const toml::table& table, InstallationConfig& config) {
  const std::string section = "installation";
  reader.RejectUnknownKeys(table, section,
                           {"temp_folder", "users_directory", "database_source", "database_user", "password_env",
                            "password_file", "code_page", "library_folders"});
  config.tempFolder = UnderRoot(config.root, reader.Text(table, section, "temp_folder", "tmp"));
  config.usersDirectory = reader.Text(table, section, "users_directory", "");
  if (!config.usersDirectory.empty() && config.usersDirectory.back() != '\\')
    reader.Fail("installation.users_directory", "a directory must end with \"\\\"");
  config.databaseSource = reader.Text(table, section, "database_source", config.databaseSource);
  config.databaseUser = reader.Text(table, section, "database_user", config.databaseUser);
  config.passwordEnvironment = reader.Text(table, section, "password_env", config.passwordEnvironment);
  const std::string passwordFile = reader.Text(table, section, "password_file", "");
  // An absent file has to stay an empty path, by which ReadDatabasePassword recognises it;
  // UnderRoot would turn the empty text into the installation folder.
  if (!passwordFile.empty()) config.passwordFile = UnderRoot(config.root, passwordFile);
  const std::string codePage = reader.Text(table, section, "code_page", config.codePage.Name());
  try {
    config.codePage = fs::CodePage(codePage);
  } catch (const std::invalid_argument& failure) {
    reader.Fail("installation.code_page", fmt::format("{} (\"Windows-1252\" or \"UTF-8\", say)", failure.what()));
  }
  for (std::string folder : reader.TextList(table, section, "library_folders")) {
    if (!fs::DriveMap::IsWindowsPath(folder) || fs::DriveMap::HoldsNoHostName(folder))
      reader.Fail(
          "installation.library_folders",
          fmt::format("\"{}\" is not a folder on a drive (C:\\...) or a share (\\\\server\\share\\...)", folder));
    // Each stored folder ends with a separator: C:\LIB becomes C:\LIB\, while one ending with /
    // stays as written.
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    config.libraryFolders.push_back(std::move(folder));
  }
}

void ReadDataSources(const ConfigReader& reader, const toml::table& sources, InstallationConfig& config) {
  for (const auto& [name, node] : sources) {
    const std::string section = "data_sources." + std::string(name.str());
    if (!node.is_table()) reader.Fail(section, "expected a table");
    const toml::table& table = *node.as_table();
    reader.RejectUnknownKeys(table, section, {"driver", "database", "host", "port", "options"});
    sql::DataSource source;
    source.driver = reader.Text(table, section, "driver", "QSQLITE");
    if (!sql::IsSupportedDriver(source.driver))
      reader.Fail(section + ".driver", "expected \"QSQLITE\", \"QPSQL\" or \"QODBC\", not \"" + source.driver + "\"");
    source.database = reader.Text(table, section, "database", "");
    if (source.database.empty()) reader.Fail(section + ".database", "missing");
    source.host = reader.Text(table, section, "host", "");
    const std::int64_t port = reader.Integer(table, section, "port", 0);
    // The range is tested on the 64-bit value, before the cast, which could otherwise turn
    // 4294967297 into 1. The fallback 0 has to pass, as it stands for an absent port.
    if (port < 0 || port > 65535) reader.Fail(section + ".port", "expected a port number");
    source.port = static_cast<int>(port);
    source.options = reader.Text(table, section, "options", "");
    source.baseFolder = config.root;
    config.dataSources[std::string(name.str())] = source;
  }
}

}  // namespace

InstallationConfig LoadInstallationConfig(const std::filesystem::path& installationFolder) {
  const std::filesystem::path root = std::filesystem::absolute(installationFolder).lexically_normal();
  const std::filesystem::path file = root / layout::ConfigFile;
  std::error_code error;
  // The overload with an error code gives false for a folder that cannot be examined instead of
  // throwing filesystem_error, so that case too ends in the InstallationError below.
  if (!std::filesystem::is_regular_file(file, error))
    throw InstallationError(
        fmt::format("{}: no installation configuration (is {} an installation folder?)", file.string(), root.string()));
  toml::table document;
  try {
    document = toml::parse_file(file.string());
  } catch (const toml::parse_error& failure) {
    throw InstallationError(fmt::format("{}:{}:{}: {}", file.string(), failure.source().begin.line,
                                        failure.source().begin.column, failure.description()));
  }

  ConfigReader reader(file);
  InstallationConfig config;
  config.root = root;
  // Set here too because ReadInstallationSection, which has the same default, does not run when
  // the table is absent.
  config.tempFolder = root / "tmp";
  reader.RejectUnknownKeys(document, "", {"installation", "drives", "data_sources", "options", "host"});

  if (const toml::table* table = reader.Table(document, "installation"))
    ReadInstallationSection(reader, *table, config);

  if (const toml::table* drives = reader.Table(document, "drives")) {
    for (const auto& [key, node] : *drives) {
      const std::string name(key.str());
      if (!node.is_string()) reader.Fail("drives." + name, "expected a folder");
      config.drives.push_back({DriveRoot(reader, name), UnderRoot(root, *node.value<std::string>())});
    }
  }
  if (const toml::table* sources = reader.Table(document, "data_sources")) ReadDataSources(reader, *sources, config);
  // Runs after both tables are read and also when either is absent, so a config that loads has an
  // entry under its databaseSource.
  if (config.dataSources.find(config.databaseSource) == config.dataSources.end())
    reader.Fail("installation.database_source", fmt::format("no table [data_sources.{}] describes \"{}\"",
                                                            config.databaseSource, config.databaseSource));

  if (const toml::table* options = reader.Table(document, "options")) {
    for (const auto& [key, node] : *options)
      config.pdmOptions[std::string(key.str())] = reader.OptionText(node, "options." + std::string(key.str()));
  }
  if (const toml::table* host = reader.Table(document, "host")) {
    reader.RejectUnknownKeys(*host, "host", {"wait_unit_ms"});
    // Once [host] is present, a missing wait_unit_ms stores 0; without [host] the value of
    // InstallationConfig stays.
    const std::int64_t wait = reader.Integer(*host, "host", "wait_unit_ms", 0);
    if (wait < 0 || wait > 60000) reader.Fail("host.wait_unit_ms", "expected 0 to 60000 milliseconds");
    config.waitUnitMilliseconds = static_cast<int>(wait);
  }
  return config;
}

std::string ReadDatabasePassword(const InstallationConfig& config) {
  if (!config.passwordEnvironment.empty()) {
    // A variable that is set wins over the file even when it is empty; the file is not looked at
    // then.
    if (const char* value = std::getenv(config.passwordEnvironment.c_str())) return value;
  }
  // Having neither source is not an error here: the password is then empty.
  if (config.passwordFile.empty()) return "";

  const std::string file = config.passwordFile.string();
  struct stat status {};
  // stat follows symbolic links, so the type and permissions tested below are those of the link's
  // target.
  if (::stat(file.c_str(), &status) != 0)
    throw InstallationError(fmt::format("{}: the database password file does not exist", file));
  if (!S_ISREG(status.st_mode))
    throw InstallationError(fmt::format("{}: the database password file is not a file", file));
  // A single permission bit of group or others refuses the file: mode 0640 leaves 0040 under the
  // mask, while 0600 and 0400 leave 0.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw InstallationError(fmt::format(
        "{}: the database password file is open to others than its owner; allow its owner alone (chmod 600)", file));
  std::ifstream in(config.passwordFile, std::ios::binary);
  if (!in) throw InstallationError(fmt::format("{}: the database password file cannot be read", file));
  // The first line is the password; its line end is not part of it.
  std::string password;
  std::getline(in, password);
  // getline drops only the line feed, so a file with Windows line ends still has a carriage return
  // here. Spaces at the end stay part of the password, and an empty file gives an empty one.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

}  // namespace velmora::install
