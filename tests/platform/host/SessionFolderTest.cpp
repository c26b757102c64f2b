/*
 * Covers the life of a session's temporary folder: where it is made, who may enter it, when it
 * goes, and what happens to folders left by sessions that ended without removing theirs. A
 * SessionFolder takes a list of places and uses the first that works, and its destructor removes
 * the folder. RemoveDead sweeps the same places, using the recorded host name and the lock to
 * decide. The last test goes through two whole platforms to show that their answers do not mix.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "HostInstallation.h"
#include "TempDir.h"
#include "host/SessionFolder.h"
#include "journal/HostName.h"

namespace velmora::test {
namespace {

namespace fsys = std::filesystem;
using host::SessionFolder;

TEST(SessionFolderTest, EachSessionHasAPrivateFolderThatGoesWithIt) {
  TempDir place;
  fsys::path first, second;
  {
    const SessionFolder a({place.path()});
    const SessionFolder b({place.path()});
    first = a.Path();
    second = b.Path();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), place.path());
    // The mask drops the set-id and sticky bits and leaves the read, write and execute bits, which
    // must be the owner's alone.
    EXPECT_EQ(fsys::status(first).permissions() & fsys::perms::all, fsys::perms::owner_all);
    // A file and a directory inside mean that the folder cannot go with a plain rmdir: its
    // contents have to be removed first.
    std::ofstream(first / "vlmquery.in") << "ID=A\r\n";
    fsys::create_directory(first / "inner");
  }
  EXPECT_FALSE(fsys::exists(first));
  EXPECT_FALSE(fsys::exists(second));
  EXPECT_TRUE(fsys::is_directory(place.path()));
}

TEST(SessionFolderTest, APlaceThatCannotTakeItFallsToTheNext) {
  TempDir place;
  // The missing place is passed over, not created. An error comes when no place is left, and it
  // carries the system's reason.
  const SessionFolder session({place / "missing", place.path()});
  EXPECT_EQ(session.Path().parent_path(), place.path());
  try {
    const SessionFolder none({place / "missing"});
    FAIL() << "made " << none.Path();
  } catch (const install::InstallationError& error) {
    EXPECT_EQ(std::string(error.what()),
              (place / "missing").string() + ": cannot make the session's temporary folder: No such file or directory");
  }
}

// A lock tells whether a session lives only on the machine that took it: a
// dead session's folder of this machine goes, another machine's stays and is
// told of, however it looks from here.
TEST(SessionFolderTest, OnlyThisMachinesDeadSessionsAreRemoved) {
  TempDir place;
  const std::string host = journal::HostName();
  ASSERT_FALSE(host.empty());
  const SessionFolder live({place.path()});
  // TempDir is given names relative to itself, so the path of the host file is reduced to that
  // form.
  const fsys::path record = live.Path().lexically_relative(place.path()) / SessionFolder::kHostFile;
  EXPECT_EQ(place.Read(record.string()), host + "\n");
  // Builds a leftover folder by hand, without a lock, as a session that died would leave it. An
  // empty second argument leaves the host file out altogether.
  const auto dead = [&](const std::string& name, const std::string& recorded) {
    fsys::create_directory(place / name);
    if (!recorded.empty()) place.Write(name + "/" + std::string(SessionFolder::kHostFile), recorded);
    place.Write(name + "/vlmreslt.in", "ID=A\r\n");
  };
  dead("velmora-session-here01", host + "\n");
  dead("velmora-session-older1", "");  // made before folders recorded their machine
  dead("velmora-session-other1", "workstation-7\n");
  dead("velmora-session-partly", "workstation-7");  // its line not yet whole: judged by its lock

  // Four leftovers and one live session lie here. The live one survives through its lock, and the
  // folder with another machine's complete line is reported. The other three go without a message.
  EXPECT_EQ(SessionFolder::RemoveDead({place.path()}),
            std::vector<std::string>{"The temporary folder " + (place / "velmora-session-other1").string() +
                                     " of a session on the workstation workstation-7 is left as it is: whether that "
                                     "session still runs can only be told there."});
  EXPECT_TRUE(fsys::exists(live.Path()));
  EXPECT_TRUE(fsys::exists(place / "velmora-session-other1" / "vlmreslt.in"));
  EXPECT_FALSE(fsys::exists(place / "velmora-session-here01"));
  EXPECT_FALSE(fsys::exists(place / "velmora-session-older1"));
  EXPECT_FALSE(fsys::exists(place / "velmora-session-partly"));
}

TEST(SessionFolderTest, TheRuntimeDirectoriesComeBeforeTheInstallations) {
  // The value is copied because a later setenv may invalidate the pointer from getenv. An unset
  // variable becomes nullopt, so restore can tell it from an empty one.
  const auto keep = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  };
  const auto xdg = keep("XDG_RUNTIME_DIR");
  const auto own = keep("VELMORA_RUNTIME_DIR");
  ::setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  ::setenv("VELMORA_RUNTIME_DIR", "/var/velmora", 1);
  // These checks use EXPECT, not ASSERT, so a failure still reaches the restore calls below and
  // later tests see the environment as it was.
  EXPECT_EQ(SessionFolder::Places("/inst/tmp"), (std::vector<fsys::path>{"/run/user/7", "/var/velmora", "/inst/tmp"}));
  ::setenv("XDG_RUNTIME_DIR", "", 1);
  ::unsetenv("VELMORA_RUNTIME_DIR");
  // An empty variable counts as unset; otherwise an empty path would head the list.
  EXPECT_EQ(SessionFolder::Places("/inst/tmp"), (std::vector<fsys::path>{"/inst/tmp"}));
  restore("XDG_RUNTIME_DIR", xdg);
  restore("VELMORA_RUNTIME_DIR", own);
}

// Two platforms on one installation answer into folders of their own.
TEST(SessionFolderTest, TwoSessionsOnOneInstallationKeepTheirAnswersApart) {
  HostInstallation vault;
  const fsys::path first = vault.Platform().Config().tempFolder;
  fsys::path second;
  {
    host::LocalPlatform other(vault.Platform().Config().root, "1001", [](const std::string&) {});
    second = other.Config().tempFolder;
    EXPECT_NE(second, first);
    // The order matters: the first session's answer is read after the second has answered, so a
    // shared folder would show the second answer or its file here.
    EXPECT_EQ(vault.Call("FetchByUid 1001 DESCRIPTION"), 1);
    EXPECT_EQ(other.Cad().CallBack("VELMORA@VelmoraShell", 0, "FetchByUid 1000 ID"), 1);
    EXPECT_EQ(vault.TempFileBytes(hostprotocol::kQueryFile), "DESCRIPTION=Drive shaft\r\n");
    EXPECT_FALSE(fsys::exists(first / "vlmreslt.in"));
  }
  // The second platform ended with the block and took its folder along, while the first is still
  // running.
  EXPECT_TRUE(fsys::exists(first));
  EXPECT_FALSE(fsys::exists(second));
}

}  // namespace
}  // namespace velmora::test
