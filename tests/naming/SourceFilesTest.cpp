#include "naming/SourceFiles.h"

#include <gtest/gtest.h>

#include "NamingWizard.h"

namespace velmora {
namespace {

using test::NamingWizard;

// Documents in each state a copy can be taken from: checked in with a copy in
// the shared check-in directory, being modified by this user (with a local
// copy), being modified by someone else, checked in without a shared copy.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\P\\TOP.SLDASM"},
    {"uid": 1001, "id": "S", "path": "C:\\P\\S.SLDPRT", "shared_copy": true},
    {"uid": 1002, "id": "L", "path": "C:\\P\\L.SLDPRT", "state": "Being modified", "checked_out_by": "designer"},
    {"uid": 1003, "id": "O", "path": "C:\\P\\O.SLDPRT", "state": "Being modified", "checked_out_by": "someone",
     "local_copy": true},
    {"uid": 1004, "id": "N", "path": "C:\\P\\N.SLDPRT"}
  ]
})json";

class CopyFromSourceTest : public test::SharedInstallationTest<kManifest> {
 protected:
  // Each test a wizard of its own, on a fresh copy target.
  NamingWizard wizard_{Installation(), "1000"};
};

// Which file of the fixture a copy came from: "vault", "shared" or "local",
// as its payload says.
std::string CopiedFrom(const NamingWizard& wizard, const std::string& path, const std::string& uid) {
  const std::string bytes = wizard.FileBytes(path);
  const std::string head = "VELMORA FIXTURE " + uid + " ";
  const auto at = bytes.find(head);
  if (at == std::string::npos) return "not a copy of " + uid;
  const auto from = at + head.size();
  return bytes.substr(from, bytes.find('\n', from) - from);
}

TEST_F(CopyFromSourceTest, UnderLocalCheckOutTheStateChoosesTheFile) {
  wizard_.ctx().Settings.useLocalCheckedOut = true;
  struct Case {
    const char* uid;
    const char* name;
    const char* from;
  };
  const Case cases[] = {
      {"1001", "S.SLDPRT", "shared"},  // although its logical file is there too
      {"1002", "L.SLDPRT", "local"},
      {"1003", "O.SLDPRT", "vault"},  // another user's check-out
  };
  for (const Case& c : cases) {
    const std::string target = "C:\\COPY\\" + std::string(c.name);
    EXPECT_EQ(CopyFromSource(wizard_.ctx(), "C:\\P\\" + std::string(c.name), target, c.uid), "0") << c.uid;
    EXPECT_EQ(CopiedFrom(wizard_, target, c.uid), c.from) << c.uid;
  }
}

TEST_F(CopyFromSourceTest, WithoutLocalCheckOutTheLogicalFileIsCopiedAndNoStateRead) {
  // The setting off: not even the mode is asked for.
  EXPECT_EQ(CopyFromSource(wizard_.ctx(), "C:\\P\\S.SLDPRT", "C:\\COPY\\S1.SLDPRT", "1001"), "0");
  EXPECT_EQ(CopiedFrom(wizard_, "C:\\COPY\\S1.SLDPRT", "1001"), "vault");
  EXPECT_TRUE(wizard_.host().commands.empty()) << wizard_.host().commands.front();

  // The setting on, the PDM not in local check-out mode: the mode is all that is asked.
  wizard_.ctx().Settings.useLocalCheckedOut = true;
  wizard_.ctx().channel.SetOption("OK_LOCAL_CHECKOUT_MODE", "0");
  wizard_.host().commands.clear();
  EXPECT_EQ(CopyFromSource(wizard_.ctx(), "C:\\P\\S.SLDPRT", "C:\\COPY\\S2.SLDPRT", "1001"), "0");
  EXPECT_EQ(CopiedFrom(wizard_, "C:\\COPY\\S2.SLDPRT", "1001"), "vault");
  EXPECT_EQ(wizard_.host().commands, std::vector<std::string>{"GetOption OK_LOCAL_CHECKOUT_MODE"});
}

TEST_F(CopyFromSourceTest, CreatesTheLevelsWithoutMarkersAndLeavesAWritableCopy) {
  FileServices& files = wizard_.ctx().services.files;
  files.SetAttributes("C:\\P\\N.SLDPRT", FileAttribute::ReadOnly);
  const std::string target = "C:\\NEW ROOT\\DEEP\\N_Rev1.SLDPRT";
  EXPECT_EQ(CopyFromSource(wizard_.ctx(), "C:\\P\\N.SLDPRT", target, "1004"), "0");
  EXPECT_EQ(CopiedFrom(wizard_, target, "1004"), "vault");
  EXPECT_EQ(files.GetAttributes(target) & FileAttribute::ReadOnly, 0);
  EXPECT_FALSE(std::filesystem::exists(wizard_.HostPath("C:\\NEW ROOT\\TSCREATE.DIR")));
  EXPECT_FALSE(std::filesystem::exists(wizard_.HostPath("C:\\NEW ROOT\\DEEP\\TSCREATE.DIR")));
  files.SetAttributes("C:\\P\\N.SLDPRT", 0);

  // A file already at the target is never replaced.
  EXPECT_THROW(CopyFromSource(wizard_.ctx(), "C:\\P\\S.SLDPRT", target, "1001"), FileExistsError);
  EXPECT_EQ(CopiedFrom(wizard_, target, "1004"), "vault");
}

TEST_F(CopyFromSourceTest, AMissingChosenFileIsReportedNotPassedOver) {
  wizard_.ctx().Settings.useLocalCheckedOut = true;
  // Checked in, but the shared check-in directory holds no copy of it.
  EXPECT_EQ(CopyFromSource(wizard_.ctx(), "C:\\P\\N.SLDPRT", "C:\\COPY\\N.SLDPRT", "1004"),
            "The file :  C:\\VAULT\\SHARED\\N.SLDPRT  does not exist ");
  EXPECT_EQ(wizard_.FileBytes("C:\\COPY\\N.SLDPRT"), "<missing>");
}

}  // namespace
}  // namespace velmora
