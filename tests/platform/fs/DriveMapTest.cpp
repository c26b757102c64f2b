#include "fs/DriveMap.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace velmora::fs {
namespace {

// The roots are given in three forms: a bare drive, a lower-case drive with a trailing backslash,
// and a network share. Both drive forms have to work alike.
DriveMap Drives() {
  return DriveMap({{"C:", "/vault/c"}, {"d:\\", "/vault/d drive"}, {R"(\\Server\Share)", "/vault/share"}});
}

TEST(DriveMapTest, MapsWindowsPathsToHostPaths) {
  struct Case {
    std::string windows;
    std::optional<std::string> host;
  };
  const Case cases[] = {
      {R"(C:\A\B\PUMP.SLDPRT)", "/vault/c/A/B/PUMP.SLDPRT"},
      {R"(c:\a\b)", "/vault/c/a/b"},  // the letter matches in any case; the rest keeps its case
      {R"(D:\Top level\x.txt)", "/vault/d drive/Top level/x.txt"},
      {R"(C:\A\B\)", "/vault/c/A/B"},
      {"C:", "/vault/c"},
      {R"(C:\)", "/vault/c"},
      {R"(C:\A\.\B\..\C)", "/vault/c/A/C"},
      {R"(C:\..\..\etc\passwd)", "/vault/c/etc/passwd"},  // ".." stops at the root
      {R"(C:\A\..\..\B)", "/vault/c/B"},
      {R"(C:\A/../../../B)", "/vault/c/B"},  // "/" separates too
      {R"(C:\A\\B)", "/vault/c/A/B"},
      {R"(\\server\share\Parts\P1.SLDPRT)", "/vault/share/Parts/P1.SLDPRT"},
      {R"(\\SERVER\SHARE)", "/vault/share"},
      {R"(\\server\share\..\other\x)", "/vault/share/other/x"},
      {R"(\\server\other\x)", std::nullopt},
      {R"(\\server)", std::nullopt},
      {R"(\\server\)", std::nullopt},
      {R"(E:\A\B)", std::nullopt},
      {std::string("C:\\..\0x", 7), std::nullopt},  // a NUL would cut the name to ".."
      {std::string("C:\\A\r\nB"), std::nullopt},    // no host name holds a line break
      {std::string("C:\\A\nB"), std::nullopt},
      // No host path comes in as a document's path, as it is or relative.
      {"/srv/installation/velmora.msg", std::nullopt},
      {"relative/file", std::nullopt},
      {R"(\A\B)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto host = Drives().ToHost(c.windows);
    if (c.host) {
      ASSERT_TRUE(host) << c.windows;
      EXPECT_EQ(host->string(), *c.host) << c.windows;
    } else {
      EXPECT_FALSE(host) << c.windows << " gave " << host->string();
    }
  }
}

// The levels that exist are named as the host has them, whatever the case
// they are written in; the rest stays as written.
TEST(DriveMapTest, NamesExistingLevelsInTheHostsCase) {
  test::TempDir dir;
  dir.Write("C/Parts/Sub/x.txt", "x");
  const DriveMap drives({{"C:", dir / "C"}});
  EXPECT_EQ(*drives.ToHost(R"(c:\PARTS\sub\X.TXT)"), dir / "C/Parts/Sub/x.txt");
  EXPECT_EQ(*drives.ToHost(R"(C:\parts\New\y.txt)"), dir / "C/Parts/New/y.txt");
  EXPECT_EQ(*drives.ToHostAsWritten(R"(C:\parts\sub\X.TXT)"), dir / "C/parts/sub/X.TXT");
  // A copy of the map shares its listings: what the services make through one
  // is seen through the other.
  const DriveMap copy = drives;  // NOLINT(performance-unnecessary-copy-initialization): the copy is under test
  EXPECT_EQ(&copy.Listings(), &drives.Listings());
}

// Of the names that differ only in case, the first in byte order is taken;
// its neighbours in the listing and letters beyond ASCII do not match.
TEST(DriveMapTest, TakesTheFirstOfNamesThatDifferOnlyInCase) {
  test::TempDir dir;
  for (const char* name : {"part.TXT", "PART.txt", "Part.txt", "PART", "PARTS.txt", "Är.txt", "ÄR.txt"})
    dir.Write(std::string("C/") + name, "x");
  const DriveMap drives({{"C:", dir / "C"}});
  EXPECT_EQ(*drives.ToHost(R"(C:\pArT.tXt)"), dir / "C/PART.txt");
  EXPECT_EQ(*drives.ToHost(R"(C:\parts.TXT)"), dir / "C/PARTS.txt");
  EXPECT_EQ(*drives.ToHost(R"(C:\part)"), dir / "C/PART");
  EXPECT_EQ(*drives.ToHost(R"(C:\äR.TXT)"), dir / "C/äR.TXT");
  EXPECT_EQ(*drives.ToHost(R"(C:\Är.TXT)"), dir / "C/ÄR.txt");
  EXPECT_EQ(*drives.ToHost(R"(C:\par.txt)"), dir / "C/par.txt");
}

TEST(DriveMapTest, MapsHostPathsBackToWindowsPaths) {
  struct Case {
    std::string host;
    std::optional<std::string> windows;
  };
  const Case cases[] = {
      {"/vault/c/A/B/PUMP.SLDPRT", R"(C:\A\B\PUMP.SLDPRT)"},
      {"/vault/c/A/B/", R"(C:\A\B)"},
      {"/vault/c", R"(C:\)"},
      {"/vault/c/A/../B", R"(C:\B)"},
      {"/vault/d drive/x", R"(d:\x)"},
      {"/vault/share/Parts", R"(\\Server\Share\Parts)"},
      {"/vault/cc/A", std::nullopt},  // a sibling with a longer name is not inside
      {"/vault", std::nullopt},
      {"/elsewhere/x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Drives().ToWindows(c.host), c.windows) << c.host;
}

TEST(DriveMapTest, KnowsWindowsPathsAndTheServersOfMappedShares) {
  EXPECT_TRUE(DriveMap::IsWindowsPath(R"(C:\A)"));
  EXPECT_TRUE(DriveMap::IsWindowsPath("z:"));
  EXPECT_TRUE(DriveMap::IsWindowsPath(R"(\\server\share)"));
  EXPECT_FALSE(DriveMap::IsWindowsPath("/srv/x"));
  EXPECT_FALSE(DriveMap::IsWindowsPath(R"(\A\B)"));
  // The character before the colon has to be a letter.
  EXPECT_FALSE(DriveMap::IsWindowsPath("1:\\A"));

  // The argument names a server alone, with or without a final backslash and in any case; a path
  // that goes on to the share is refused, even a mapped one.
  EXPECT_TRUE(Drives().IsMappedServer(R"(\\server\)"));
  EXPECT_TRUE(Drives().IsMappedServer(R"(\\SERVER)"));
  EXPECT_FALSE(Drives().IsMappedServer(R"(\\other\)"));
  EXPECT_FALSE(Drives().IsMappedServer(R"(\\server\share)"));
  EXPECT_FALSE(Drives().IsMappedServer(R"(C:\)"));
}

}  // namespace
}  // namespace velmora::fs
