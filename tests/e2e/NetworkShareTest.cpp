#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DuplicationInstallation.h"
#include "Executables.h"
#include "LoopbackShare.h"
#include "TempDir.h"
#include "fs/FileSystemKind.h"
#include "fs/LocalFileServices.h"
#include "host/SessionFolder.h"
#include "install/CreateInstallation.h"
#include "install/InstallationConfig.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

namespace fsys = std::filesystem;
using nlohmann::json;
using test::DuplicationInstallation;
using test::LoopbackShare;
using test::ProcessResult;
using test::TempDir;

constexpr int kRefused = 2;
constexpr int kKilled = 128 + 9;

// The names below a folder, folders marked, with each file's size.
std::set<std::string> Listing(const fsys::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fsys::recursive_directory_iterator(folder))
    names.insert(entry.path().lexically_relative(folder).string() +
                 (entry.is_directory() ? "/" : " " + std::to_string(entry.file_size())));
  return names;
}

// A sample installation on the local disk whose drive C: is a folder of a
// loopback share, mounted where the drive's folder was: the vault on a share,
// the database and journals at home.
struct SharedVault {
  DuplicationInstallation installation{install::SampleManifest()};
  TempDir exported;
  std::unique_ptr<LoopbackShare> share;  // last, so that it is unmounted first

  SharedVault() {
    const fsys::path root = Root();
    for (const auto& entry : fsys::directory_iterator(root))
      fsys::rename(entry.path(), exported / entry.path().filename().string());
    share = std::make_unique<LoopbackShare>(exported.path(), root);
  }
  fsys::path Root() const { return installation.Folder() / "vault" / "C"; }
};

// Wherever the installation itself is local, a vault on a share is used as on
// a local disk: copies made beside their sources and registered, the
// installation verifies.
TEST(NetworkShare, AVaultOnAShareDuplicatesAndRegistersAsOnALocalDisk) {
  REQUIRE_SHARE(LoopbackShare::Missing());
  SharedVault vault;
  REQUIRE_SHARE(vault.share->Unavailable());
  ASSERT_EQ(fs::NetworkFileSystem(vault.Root()), "FUSE");
  ASSERT_EQ(fs::NetworkFileSystem(vault.Root() / "NEW" / "not yet"), "FUSE");
  const DuplicationInstallation& installation = vault.installation;
  const test::FileTree before = installation.Files();
  ASSERT_FALSE(before.empty()) << "the share shows the vault";
  const std::size_t rows = installation.DocumentRowCount();

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--suffix", "_B", "--register"},
        std::vector<std::string>{"--suffix", "_C", "--new-dir", "C:\\NEW", "--keep-structure", "--register"}}) {
    SCOPED_TRACE(args.at(1));
    const test::FileTree start = installation.Files();
    const ProcessResult run = installation.Duplicate("1000", args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json state = json::parse(run.out);
    const std::vector<test::Copy> copies = test::ReportedCopies(state);
    EXPECT_EQ(copies.size(), 12u);
    test::ExpectCopiesOnly(installation, start, copies);
    EXPECT_EQ(state["duplication"]["registered"].size(), copies.size());
  }
  EXPECT_EQ(installation.DocumentRowCount(), rows + 24);
  const ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

// The files of the copies registered in the database, relative to the
// installation; with the hub's copy, the shaft's that it names in context,
// which is registered after it and so stays with it.
std::set<std::string> RegisteredCopyFiles(const DuplicationInstallation& installation) {
  const std::string motor = "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\";
  std::set<std::string> files;
  for (const auto& row : installation.Rows("SELECT FILE_DIRECTORY, FILE_NAME FROM DOCUMENTS")) {
    const std::string& name = row.at(1);
    if (name.find("_B.") == std::string::npos) continue;
    files.insert(installation.Relative(row.at(0) + name));
    if (name == "HUB-1120_B.SLDPRT") files.insert(installation.Relative(motor + "SHAFT-1210_B.SLDPRT"));
  }
  return files;
}

// A run killed on a vault on a share is undone by the next start as on a
// local disk: the files it made are known there for its own, whatever the
// share keeps of their times, and those registered stay.
// The share numbers its files by their paths (sshfs): a new copy's identity
// is the one its name has, so that the run's removal takes it and nothing
// else; names match whatever their case, and the unnamed copy the share
// cannot make is made as a sibling.
TEST(NetworkShare, ACopyOnAShareIsKnownByTheIdentityItsNameHas) {
  REQUIRE_SHARE(LoopbackShare::Missing());
  SharedVault vault;
  REQUIRE_SHARE(vault.share->Unavailable());
  fs::LocalFileServices files(fs::DriveMap(std::vector<fs::DriveMapping>{{"C:", vault.Root()}}),
                              vault.exported / "tmp");
  const std::string folder = "C:\\VAULT\\SHARED\\Pump Station\\";
  std::vector<FileIdentity> told;
  const FileIdentity directory =
      files.CreateNewDirectory(folder + "New", [&](const FileIdentity& identity) { told.push_back(identity); });
  const FileIdentity copy = files.CopyNewFile(folder + "BASE-1300.SLDPRT", folder + "new\\BASE-1300_S.SLDPRT",
                                              [&](const FileIdentity& identity) { told.push_back(identity); });
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(told.back().Unchanged(copy));
  EXPECT_TRUE(files.IdentityOf(folder + "NEW\\BASE-1300_S.SLDPRT")->Unchanged(copy));
  EXPECT_THROW(files.CopyNewFile(folder + "BASE-1300.SLDPRT", folder + "New\\base-1300_s.sldprt", {}), FileExistsError);
  EXPECT_EQ(files.RemoveOwned(folder + "New\\BASE-1300_S.SLDPRT", copy), RemovalOutcome::Removed);
  EXPECT_EQ(files.RemoveOwned(folder + "New", directory), RemovalOutcome::Removed);
  EXPECT_FALSE(fsys::exists(vault.exported / "VAULT" / "SHARED" / "Pump Station" / "New"));
}

TEST(NetworkShare, ARunKilledOnAShareIsRecovered) {
  REQUIRE_SHARE(LoopbackShare::Missing());
  // A kill during the registration leaves what was committed (the saves are
  // committed in batches); one at the commits' sync, after the last batch,
  // leaves every copy registered.
  for (const char* point : {"copy:15", "references:10", "registration:15", "sync:5"}) {
    SCOPED_TRACE(point);
    SharedVault vault;
    REQUIRE_SHARE(vault.share->Unavailable());
    const DuplicationInstallation& installation = vault.installation;
    const test::FileTree before = installation.Files();
    const TempDir scratch;
    auto environment = test::IsolatedEnvironment(scratch.path());
    environment["VELMORA_TEST_KILL_AT"] = point;
    const ProcessResult killed = test::RunProcess(test::DupwizExecutable(),
                                                  {"--installation", installation.Folder().string(), "--select", "1000",
                                                   "duplicate", "--suffix", "_B", "--register", "--no-open"},
                                                  environment, scratch.path());
    ASSERT_EQ(killed.status, kKilled) << killed.err;
    ASSERT_NE(installation.Files(), before) << "the run made nothing before it was killed";

    const ProcessResult recovered = installation.Vault("recover");
    EXPECT_EQ(recovered.status, 0) << recovered.out << recovered.err;
    const std::set<std::string> registered = RegisteredCopyFiles(installation);
    const std::string phase(point);
    if (phase.starts_with("copy") || phase.starts_with("references")) {
      EXPECT_TRUE(registered.empty());
    } else if (phase.starts_with("sync")) {
      EXPECT_FALSE(registered.empty());
    }
    const test::FileTree after = installation.Files();
    test::FileTree expected = before;
    for (const std::string& copy : registered) expected[copy] = after.contains(copy) ? after.at(copy) : "(no file)";
    EXPECT_EQ(after, expected);
    const ProcessResult verify = installation.Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  }
}

void ExpectRefused(const ProcessResult& run, const std::string& what, const std::string& why) {
  EXPECT_EQ(run.status, kRefused) << run.out << run.err;
  EXPECT_EQ(run.err.rfind("dupwiz", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(what), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" lies on a network file system (FUSE): "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(why), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("docs/database.md"), std::string::npos) << run.err;
}

// An installation folder on a share, used from several workstations or
// mounts, would lose registrations and let one workstation's cleanup remove
// another's work: every command that would use its SQLite database refuses it
// and leaves it as it was.
TEST(NetworkShare, AnInstallationOnAShareIsRefused) {
  REQUIRE_SHARE(LoopbackShare::Missing());
  const TempDir local;
  install::CreateInstallation(local / "installation", install::SampleManifest());
  const TempDir mount;
  const LoopbackShare share(local.path(), mount.path());
  REQUIRE_SHARE(share.Unavailable());
  const fsys::path folder = mount / "installation";
  const std::set<std::string> before = Listing(local / "installation");
  const std::string database = "The SQLite database " + (folder / "velmora.db").string();
  const std::string locks = "SQLite's locks do not hold between workstations or between mounts of one share";

  const TempDir home;
  const auto run = [&](const fsys::path& program, const std::vector<std::string>& args) {
    return test::RunProcess(program, args, test::IsolatedEnvironment(home.path()), home.path());
  };
  const std::string top = folder.string();
  ExpectRefused(run(test::DupwizExecutable(),
                    {"--installation", top, "--select", "1000", "duplicate", "--suffix", "_B", "--register"}),
                database, locks);
  ExpectRefused(run(test::DupwizExecutable(), {"--installation", top, "--select", "1000", "state"}), database, locks);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"verify", top}, std::vector<std::string>{"recover", top},
        std::vector<std::string>{"tree", top, "1000"}}) {
    SCOPED_TRACE(args.front());
    ExpectRefused(run(test::VaultExecutable(), args), database, locks);
  }
  EXPECT_EQ(Listing(local / "installation"), before) << "no session folder, no journal, no copy";

  // Nor is one made there.
  const ProcessResult init = run(test::VaultExecutable(), {"init", (mount / "new").string(), "--sample"});
  ExpectRefused(init, "The SQLite database " + (mount / "new" / "velmora.db").string(), locks);
  EXPECT_FALSE(fsys::exists(local / "new"));
}

// A local installation whose journal folder or session folder leads to a
// share is refused too: the lock that tells a live run or session from a
// dead one does not hold there.
TEST(NetworkShare, AJournalOrSessionFolderOnAShareIsRefused) {
  REQUIRE_SHARE(LoopbackShare::Missing());
  const DuplicationInstallation installation(install::SampleManifest());
  const TempDir exported;
  const TempDir mount;
  const LoopbackShare share(exported.path(), mount.path());
  REQUIRE_SHARE(share.Unavailable());
  const test::FileTree files = installation.Files();
  const std::size_t rows = installation.DocumentRowCount();
  const fsys::path& folder = installation.Folder();

  // The journal folder, a symlink to the share.
  fsys::remove_all(folder / "journal");
  fsys::create_directory(mount / "journal");
  fsys::create_directory_symlink(mount / "journal", folder / "journal");
  const std::string journal = "The journal folder " + (folder / "journal").string();
  const std::string journalWhy = "one workstation's recovery could remove the copies of a duplication still running";
  ExpectRefused(installation.Duplicate("1000", {"--suffix", "_B", "--register"}), journal, journalWhy);
  ExpectRefused(installation.Vault("recover"), journal, journalWhy);
  EXPECT_TRUE(fsys::is_empty(mount / "journal"));
  fsys::remove(folder / "journal");

  // The installation's temporary folder on the share, where the sessions go
  // when the user has no runtime directory.
  install::InstallationConfig config = install::LoadInstallationConfig(folder);
  config.tempFolder = mount / "tmp";
  install::WriteInstallationConfig(config);
  fsys::create_directory(mount / "tmp");
  ExpectRefused(installation.Duplicate("1000", {"--suffix", "_B", "--register"}),
                "The session's temporary folder " + (mount / "tmp").string() + "/velmora-session-",
                "another start could remove it while this session uses it");
  EXPECT_TRUE(fsys::is_empty(mount / "tmp")) << "the refused session's folder went";

  EXPECT_EQ(installation.Files(), files);
  EXPECT_EQ(installation.DocumentRowCount(), rows);
}

// A start's cleanup leaves the session folders on a share alone, dead or
// not: a lock taken through another mount does not show there.
TEST(NetworkShare, SessionFoldersOnAShareAreNotCleanedUp) {
  REQUIRE_SHARE(LoopbackShare::Missing());
  const TempDir exported;
  const TempDir mount;
  const LoopbackShare share(exported.path(), mount.path());
  REQUIRE_SHARE(share.Unavailable());
  // Unlocked, and of this machine: on a local disk, a dead session's.
  fsys::create_directory(mount / "velmora-session-dead01");
  EXPECT_TRUE(host::SessionFolder::RemoveDead({mount.path()}).empty());
  EXPECT_TRUE(fsys::is_directory(exported / "velmora-session-dead01"));
}

// The folder of a session on another workstation (a share's, or a local
// folder another machine's container uses) is told of at the start, not
// removed, and does not stop the wizard.
TEST(NetworkShare, AnotherWorkstationsSessionIsToldOfAtTheStart) {
  const DuplicationInstallation installation(install::SampleManifest());
  const fsys::path other = installation.Folder() / "tmp" / "velmora-session-other1";
  fsys::create_directory(other);
  std::ofstream(other / std::string(host::SessionFolder::kHostFile)) << "workstation-7\n";
  const ProcessResult run = installation.Run({"--select", "1000", "state", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(json::parse(run.out)["messages"],
            json::array({"The temporary folder " + other.string() +
                         " of a session on the workstation workstation-7 is left as it is: whether that session "
                         "still runs can only be told there."}));
  EXPECT_TRUE(fsys::exists(other / std::string(host::SessionFolder::kHostFile)));
}

}  // namespace
}  // namespace velmora
