/*
 * Checks how an installation's configuration and database password are read, using real files in
 * temporary folders. Faulty files are judged by the loader's error text, and a full configuration
 * is written, loaded and compared value by value. The password tests share one environment
 * variable and one file, and pin their order: the variable, then the file, then an empty password.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "install/InstallationConfig.h"

namespace velmora::install {
namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// An accepted file gives "(no error)", which holds none of the expected fragments and so fails the
// caller's search. An exception of another type passes through and fails the test by itself.
std::string LoadError(const std::filesystem::path& folder) {
  try {
    LoadInstallationConfig(folder);
  } catch (const InstallationError& error) {
    return error.what();
  }
  return "(no error)";
}

constexpr const char* kDataSource = "\n[data_sources.VELMORA]\ndriver = \"QSQLITE\"\ndatabase = \"velmora.db\"\n";

TEST(InstallationConfigTest, BadFilesNameTheFileAndTheKey) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"[installation\n", "installation.toml:1:"},
      {"[installation]\ntemp_folder = 3\n", "installation.temp_folder: expected a text"},
      {"[installation]\ntemp_foldr = 'tmp'\n", "installation.temp_foldr: unknown key"},
      {"[installation]\nusers_directory = 'U:'\n", "installation.users_directory: a directory must end with"},
      {"[installation]\ndatabase_source = 'OTHER'\n", "installation.database_source: no table [data_sources.OTHER]"},
      {"[host]\nwait_unit_ms = 'long'\n", "host.wait_unit_ms: expected a whole number"},
      {"[drives]\nC = 5\n", "drives.C: expected a folder"},
      {"[drives]\nCC = 'x'\n", "drives.CC: expected a drive letter"},
      {"[options]\nUSER_NAME = 1.5\n", "options.USER_NAME: expected a text"},
      {"[data_sources.X]\ndriver = 'MYSQL'\ndatabase = 'x'\n", "data_sources.X.driver: expected"},
      {"[installation]\ncode_page = 'Windows-9999'\n",
       "installation.code_page: \"Windows-9999\" is no code page this system knows (\"Windows-1252\" or "
       "\"UTF-8\", say)"},
      {"[installation]\ncode_page = 'ASCII//TRANSLIT'\n",
       "installation.code_page: \"ASCII//TRANSLIT\" is no code page"},
      {"[installation]\nlibrary_folders = 'C:\\\\LIB\\\\'\n", "installation.library_folders: expected a list of texts"},
      {"[installation]\nlibrary_folders = ['/srv/lib']\n",
       "installation.library_folders: \"/srv/lib\" is not a folder"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    WriteText(dir / "installation.toml", std::string(c.text) + kDataSource);
    const std::string message = LoadError(dir.path());
    EXPECT_NE(message.find((dir.path() / "installation.toml").string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << " gave: " << message;
  }
}

TEST(InstallationConfigTest, MissingFileNamesTheFolder) {
  test::TempDir dir;
  EXPECT_NE(LoadError(dir.path()).find("no installation configuration"), std::string::npos);
}

TEST(InstallationConfigTest, WrittenConfigurationReadsBackTheSame) {
  test::TempDir dir;
  InstallationConfig config;
  config.root = dir.path();
  config.tempFolder = dir / "tmp";
  config.usersDirectory = "U:\\";
  config.drives = {{"C:", dir / "vault/C"}, {"U:", dir / "users"}, {"\\\\server\\share", "/srv/elsewhere"}};
  config.dataSources["VELMORA"] = {"QSQLITE", "velmora.db", "", 0, "", dir.path()};
  config.dataSources["PG"] = {"QPSQL", "pdm", "/run/pg", 5433, "connect_timeout=2", dir.path()};
  config.databaseSource = "PG";
  // An apostrophe would end a TOML literal string early, so this name and the checkout directory
  // below need another form of quoting when written.
  config.databaseUser = "O'Brien";
  config.passwordFile = dir / "secret";
  config.pdmOptions = {{"LOCAL_CHECKOUT_DIRECTORY", "C:\\VAULT\\LOCAL\\O'Brien\\"}, {"DATABASE_LOCALIZATION", "3"}};
  config.waitUnitMilliseconds = 5;
  // The default is checked before it is replaced: since it differs from UTF-8, reading UTF-8 back
  // shows that the value came from the file.
  EXPECT_EQ(config.codePage.Name(), "Windows-1252");
  config.codePage = fs::CodePage("UTF-8");
  // The comma and the euro sign show that an entry is neither split nor garbled on its way through
  // the file.
  config.libraryFolders = {"C:\\VAULT\\Standard Parts\\", "\\\\server\\share\\Purchased, €\\"};
  WriteInstallationConfig(config);

  const InstallationConfig read = LoadInstallationConfig(dir.path());
  EXPECT_EQ(read.tempFolder, config.tempFolder);
  EXPECT_EQ(read.usersDirectory, config.usersDirectory);
  ASSERT_EQ(read.drives.size(), 3u);
  for (std::size_t i = 0; i < read.drives.size(); ++i) {
    const auto& expected = config.drives[i];
    // Drives are found by root, so their order after loading does not matter. With three entries
    // on each side and three distinct roots, finding every root also rules out strays.
    const auto found = std::find_if(read.drives.begin(), read.drives.end(),
                                    [&](const fs::DriveMapping& m) { return m.root == expected.root; });
    ASSERT_NE(found, read.drives.end()) << expected.root;
    EXPECT_EQ(found->hostDirectory, expected.hostDirectory);
  }
  EXPECT_EQ(read.dataSources.at("PG").host, "/run/pg");
  EXPECT_EQ(read.dataSources.at("PG").port, 5433);
  EXPECT_EQ(read.dataSources.at("PG").options, "connect_timeout=2");
  EXPECT_EQ(read.dataSources.at("VELMORA").baseFolder, dir.path());
  EXPECT_EQ(read.databaseSource, "PG");
  EXPECT_EQ(read.databaseUser, "O'Brien");
  EXPECT_EQ(read.passwordFile, config.passwordFile);
  EXPECT_EQ(read.pdmOptions, config.pdmOptions);
  EXPECT_EQ(read.waitUnitMilliseconds, 5);
  EXPECT_EQ(read.codePage.Name(), "UTF-8");
  EXPECT_EQ(read.libraryFolders, config.libraryFolders);
}

class PasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID makes the name unlikely to be set already. The file is only named here, not
    // created: a test that needs it calls WritePassword.
    config_.passwordEnvironment = "VELMORA_TEST_PASSWORD_" + std::to_string(::getpid());
    config_.passwordFile = dir_ / "password";
    ::unsetenv(config_.passwordEnvironment.c_str());
  }
  void TearDown() override { ::unsetenv(config_.passwordEnvironment.c_str()); }

  // Sets the mode after writing, because a new file's mode otherwise depends on the umask, and a
  // mode such as 0400 would keep the owner from writing the text.
  void WritePassword(const std::string& text, mode_t mode) {
    WriteText(config_.passwordFile, text);
    ::chmod(config_.passwordFile.c_str(), mode);
  }

  test::TempDir dir_;
  InstallationConfig config_;
};

TEST_F(PasswordTest, TheEnvironmentComesBeforeTheFile) {
  WritePassword("from file\n", 0600);
  ::setenv(config_.passwordEnvironment.c_str(), "from environment", 1);
  EXPECT_EQ(ReadDatabasePassword(config_), "from environment");
}

TEST_F(PasswordTest, FileReadableByItsOwnerOnlyGivesItsFirstLine) {
  // The line ends in CR and LF, and both must go: a CR left behind would become part of the
  // password.
  WritePassword("s3cret\r\nsecond line\n", 0600);
  EXPECT_EQ(ReadDatabasePassword(config_), "s3cret");
  WritePassword("", 0400);
  EXPECT_EQ(ReadDatabasePassword(config_), "");
}

TEST_F(PasswordTest, FileOthersCanReadIsRefusedWithoutShowingThePassword) {
  for (mode_t mode : {0640, 0604, 0660}) {
    WritePassword("s3cret\n", mode);
    try {
      ReadDatabasePassword(config_);
      ADD_FAILURE() << "mode " << std::oct << mode << " was accepted";
    } catch (const InstallationError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("chmod 600"), std::string::npos) << message;
      EXPECT_NE(message.find(config_.passwordFile.string()), std::string::npos) << message;
      EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    }
  }
}

TEST_F(PasswordTest, MissingConfiguredFileIsAnErrorAndNoFileMeansNoPassword) {
  // SetUp names a file that this test never writes, which is an error. Clearing the path means no
  // file is configured, and with the variable unset the password is empty.
  EXPECT_THROW(ReadDatabasePassword(config_), InstallationError);
  config_.passwordFile.clear();
  EXPECT_EQ(ReadDatabasePassword(config_), "");
}

}  // namespace
}  // namespace velmora::install
