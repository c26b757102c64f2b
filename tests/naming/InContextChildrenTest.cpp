#include "naming/InContextChildren.h"

#include <fstream>

#include <gtest/gtest.h>

#include "NamingWizard.h"
#include "naming/SourceFiles.h"
#include "pdm/HostProtocol.h"

namespace velmora {
namespace {

using test::NamingWizard;

// The top assembly in a directory with blanks references two parts in
// context; its second component references one of them again, itself an
// already kept component, and a file without a row. One of the children has
// an in-context child of its own.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\My Parts\\top asm.SLDASM",
     "components": ["C:\\P\\K.SLDPRT"],
     "in_context": ["C:\\P\\X.SLDPRT", "C:\\P\\Y.SLDPRT"]},
    {"uid": 1001, "id": "K", "path": "C:\\P\\K.SLDPRT",
     "in_context": ["C:\\P\\X.SLDPRT", "C:\\My Parts\\top asm.SLDASM", "C:\\P\\LOOSE.SLDPRT"]},
    {"uid": 1002, "id": "X", "path": "C:\\P\\X.SLDPRT", "in_context": ["C:\\P\\Z.SLDPRT"]},
    {"uid": 1003, "id": "Y", "path": "C:\\P\\Y.SLDPRT"},
    {"uid": 1004, "id": "Z", "path": "C:\\P\\Z.SLDPRT"},
    {"uid": 1005, "id": "LOOSE", "path": "C:\\P\\LOOSE.SLDPRT", "row": false},
    {"uid": 1006, "id": "GONE", "path": "C:\\P\\GONE.SLDPRT", "file": false, "in_context": ["C:\\P\\Y.SLDPRT"]},
    {"uid": 1007, "id": "COMMA", "path": "C:\\P\\COMMA.SLDPRT",
     "in_context": ["C:\\P\\A,B.SLDPRT", "C:\\Q,R\\a,b,c.SLDPRT", "C:\\P\\A.SLDPRT"]}
  ]
})json";

class InContextChildrenTest : public test::SharedInstallationTest<kManifest> {
 protected:
  // The next GetInContextChildren is answered with these bytes as vlmreslt.in.
  void AnswerWith(const std::string& bytes) {
    wizard_.host().answer = [this, bytes](const std::string& command) -> std::optional<long> {
      if (!command.starts_with("GetInContextChildren ")) return std::nullopt;
      std::ofstream(wizard_.TempFile(hostprotocol::kResultFile), std::ios::binary) << bytes;
      return 1;
    };
  }

  NamingWizard wizard_{Installation(), "1000"};
};

TEST_F(InContextChildrenTest, ThePathTravelsAsOneWordAndTheChildrenComeInFileOrder) {
  std::vector<std::string> children;
  ASSERT_TRUE(QueryInContextChildren(wizard_.ctx(), "C:\\My Parts\\top asm.SLDASM", children));
  EXPECT_EQ(wizard_.host().commands, std::vector<std::string>{"GetInContextChildren C:\\My|Parts\\top|asm.SLDASM"});
  EXPECT_EQ(children, (std::vector<std::string>{"C:\\P\\X.SLDPRT", "C:\\P\\Y.SLDPRT"}));
}

TEST_F(InContextChildrenTest, AnswerLinesAreReadByTheirKeyInAnyCase) {
  struct Case {
    const char* what;
    const char* answer;
    std::vector<std::string> children;
  };
  const Case cases[] = {
      {"the key without regard to case",
       "CHILD=C:\\A\\x.SLDPRT\r\nchild=C:\\A\\y.SLDPRT\r\n",
       {"C:\\A\\x.SLDPRT", "C:\\A\\y.SLDPRT"}},
      {"several children on a line",
       "CHILD=C:\\A\\x.SLDPRT,C:\\A\\y.SLDPRT\r\n",
       {"C:\\A\\x.SLDPRT", "C:\\A\\y.SLDPRT"}},
      {"an empty answer", "", {}},
      {"a line without the key names no child",
       "NOTE=C:\\A\\n.SLDPRT\r\nCHILD=C:\\A\\x.SLDPRT\r\n",
       {"C:\\A\\x.SLDPRT"}},
      {"everything after the first key is the entry", "Child=C:\\A\\CHILD=x.SLDPRT\r\n", {"C:\\A\\CHILD=x.SLDPRT"}},
  };
  for (const Case& c : cases) {
    AnswerWith(c.answer);
    std::vector<std::string> children{"left over"};
    EXPECT_TRUE(QueryInContextChildren(wizard_.ctx(), "C:\\P\\K.SLDPRT", children)) << c.what;
    EXPECT_EQ(children, c.children) << c.what;
  }
}

// The host joins a line's paths with ",", which a path may hold too: the
// pieces that spell one of the document's own in-context references (letter
// case aside, the longest first) are one path, and only within one line.
TEST_F(InContextChildrenTest, APathHoldingACommaIsOnePath) {
  struct Case {
    const char* what;
    const char* answer;
    std::vector<std::string> children;
  };
  const Case cases[] = {
      {"a path with one comma among others",
       "CHILD=C:\\P\\X.SLDPRT,C:\\P\\A,B.SLDPRT,C:\\P\\Y.SLDPRT\r\n",
       {"C:\\P\\X.SLDPRT", "C:\\P\\A,B.SLDPRT", "C:\\P\\Y.SLDPRT"}},
      {"three commas, another letter case", "CHILD=c:\\q,r\\A,B,C.sldprt\r\n", {"c:\\q,r\\A,B,C.sldprt"}},
      {"a reference that is also the start of a longer one",
       "CHILD=C:\\P\\A.SLDPRT,C:\\P\\A,B.SLDPRT\r\n",
       {"C:\\P\\A.SLDPRT", "C:\\P\\A,B.SLDPRT"}},
      {"not across lines", "CHILD=C:\\P\\A\r\nCHILD=B.SLDPRT\r\n", {"C:\\P\\A", "B.SLDPRT"}},
      {"pieces the document does not hold", "CHILD=C:\\P\\U,V.SLDPRT\r\n", {"C:\\P\\U", "V.SLDPRT"}},
  };
  for (const Case& c : cases) {
    AnswerWith(c.answer);
    std::vector<std::string> children;
    EXPECT_TRUE(QueryInContextChildren(wizard_.ctx(), "C:\\P\\COMMA.SLDPRT", children)) << c.what;
    EXPECT_EQ(children, c.children) << c.what;
  }
}

TEST_F(InContextChildrenTest, NoAnswerForAMissingFileOrAFailedCommand) {
  std::vector<std::string> children;
  EXPECT_FALSE(QueryInContextChildren(wizard_.ctx(), "C:\\P\\GONE.SLDPRT", children));
  EXPECT_TRUE(wizard_.host().commands.empty()) << "nothing is sent for a missing file";

  wizard_.host().answer = [](const std::string&) -> std::optional<long> { return 0; };
  EXPECT_FALSE(QueryInContextChildren(wizard_.ctx(), "C:\\P\\K.SLDPRT", children));
  EXPECT_TRUE(children.empty());

  // A host that answers with no file at all: read as an empty answer.
  wizard_.host().answer = [this](const std::string&) -> std::optional<long> {
    std::filesystem::remove(wizard_.TempFile(hostprotocol::kResultFile));
    return 1;
  };
  EXPECT_TRUE(QueryInContextChildren(wizard_.ctx(), "C:\\P\\K.SLDPRT", children));
  EXPECT_TRUE(children.empty());
}

TEST_F(InContextChildrenTest, CollectsOneLevelWithPathsAndUnregisteredChildren) {
  ComponentTable& table = wizard_.table();
  for (const char* uid : {"1000", "1001", "1006", "999"}) table.KeptUids.Append(uid);
  EXPECT_TRUE(CollectInContextChildren(wizard_.ctx(), wizard_.run()));

  EXPECT_EQ(table.InContextUids.Elements(), (std::vector<std::string>{"1002", "1003", "1002", "1000", ""}));
  EXPECT_EQ(table.InContextPaths.Elements(),
            (std::vector<std::string>{"C:\\P\\X.SLDPRT", "C:\\P\\Y.SLDPRT", "C:\\P\\X.SLDPRT",
                                      "C:\\My Parts\\top asm.SLDASM", "C:\\P\\LOOSE.SLDPRT"}));
  // The top document came back as a child: it is kept already.
  EXPECT_TRUE(ContainsUid(table.KeptUids, table.InContextUids[3]));
  EXPECT_FALSE(ContainsUid(table.KeptUids, table.InContextUids[4]));
  EXPECT_EQ(FindUnregisteredInContextChild(table),
            "The file :  C:\\P\\LOOSE.SLDPRT  is referenced in context but is not registered in the database ");
  // A missing file and a unique ID without a row give no children and no
  // message, and command errors are shown again afterwards.
  EXPECT_TRUE(wizard_.messages().empty()) << wizard_.messages().front();
  EXPECT_TRUE(wizard_.ctx().channel.ShowCommandErrors());
  EXPECT_EQ(wizard_.host().CommandsStartingWith("GetInContextChildren ").size(), 2u);
  EXPECT_EQ(table.KeptUids.size(), 4u);  // the children are the run's to add
}

TEST_F(InContextChildrenTest, NoChildrenIsFalse) {
  wizard_.table().KeptUids.Append("1003");
  EXPECT_FALSE(CollectInContextChildren(wizard_.ctx(), wizard_.run()));
  EXPECT_TRUE(wizard_.table().InContextUids.empty());
}

}  // namespace
}  // namespace velmora
