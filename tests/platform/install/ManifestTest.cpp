/*
 * Feeds JSON manifests to the parser as text and checks both what it rejects and what it fills in.
 * Bad manifests are judged by a fragment of the error, which has to name the place of the mistake.
 * Good ones are judged by the values derived from paths, options and repeated use, since those are
 * the fields a manifest may leave out.
 */
#include <gtest/gtest.h>

#include "install/InstallationConfig.h"
#include "install/Manifest.h"

namespace velmora::install {
namespace {

// The name case.json is only a label for the messages; the content comes from the json argument.
std::string ParseError(const std::string& json) {
  try {
    ParseManifest(json, "case.json");
  } catch (const InstallationError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(ManifestTest, BadManifestsNameThePlace) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"documents\": [\n  {\"uid\": 1,}\n]}", "case.json:2:13: not JSON"},
      {"[]", "case.json: (top): expected an object"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT"}, {"uid": 2, "path": "C:\\B.SLDPRT"}]})",
       "case.json: documents[1].id: missing"},
      {R"({"documents": [{"id": "A", "path": "C:\\A.SLDPRT"}]})", "documents[0].uid: missing"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT", "kind": "X"}]})",
       "documents[0].kind: unknown document kind \"X\""},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT", "colour": "red"}]})",
       "documents[0].colour: unknown field"},
      {R"({"documents": [{"uid": "1", "id": "A", "path": "C:\\A.SLDPRT"}]})",
       "documents[0].uid: expected a whole number"},
      {R"({"documents": [{"uid": 0, "id": "A", "path": "C:\\A.SLDPRT"}]})",
       "documents[0].uid: expected 1 to 2147483647"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "A.SLDPRT"}]})",
       "documents[0].path: \"A.SLDPRT\" is not a full"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\DIR\\"}]})",
       "documents[0].path: \"C:\\DIR\\\" names a directory"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDASM", "components": [{"occurrence": 1}]}]})",
       "documents[0].components[0].path: missing"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT", "fields": {"COLOUR": "red"}}]})",
       "documents[0].fields.COLOUR: the document table has no column COLOUR"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT", "fields": {"COST": "cheap"}}]})",
       "documents[0].fields.COST: \"cheap\" is not a number"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT", "fields": {"ID": "B"}}]})",
       "documents[0].fields.ID: ID is set by the document's own field"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT"}, {"uid": 1, "id": "B", "path": "C:\\B.SLDPRT"}]})",
       "documents[1].uid: 1 is the unique ID of documents[0] too"},
      {R"({"documents": [{"uid": 1, "id": "A", "path": "C:\\A.SLDPRT"}, {"uid": 2, "id": "B", "path": "c:\\a.sldprt"}]})",
       "documents[1].path: c:\\a.sldprt is the path of documents[0] too"},
      {R"({"added_columns": ["OK", "NO GOOD"]})", "added_columns[1]: \"NO GOOD\" cannot be a column name"},
      {R"({"links": [{"parent": 1}]})", "links[0].child: missing"},
  };
  for (const Case& c : cases) {
    const std::string message = ParseError(c.json);
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.json << "\ngave: " << message;
  }
}

TEST(ManifestTest, DefaultsFillWhatAFixtureLeavesOut) {
  const Manifest manifest = ParseManifest(R"({
    "options": {"USER_NAME": "Anna Rossi"},
    "projects": ["FIRST", "SECOND"],
    "added_columns": ["COLOUR"],
    "documents": [
      {"uid": 1, "id": "TOP", "path": "C:\\P\\TOP.asm",
       "components": ["C:\\P\\A.PRT", "c:\\p\\a.prt", {"path": "C:\\P\\B.SLDPRT", "occurrence": 7}, "C:\\P\\A.PRT"]},
      {"uid": 2, "id": "A", "path": "C:\\P\\A.PRT", "state": "Being modified", "checked_out_by": "Anna Rossi",
       "fields": {"COST": 2, "COLOUR": "blue"}},
      {"uid": 3, "id": "B", "path": "C:\\P\\B.SLDPRT", "state": "Being modified", "checked_out_by": "someone"},
      {"uid": 4, "id": "README", "path": "C:\\P\\README.TXT", "row": false},
      {"uid": 5, "id": "PROJECT X", "kind": "0"}
    ]})");
  ASSERT_EQ(manifest.documents.size(), 5u);
  const auto& top = manifest.documents[0];
  EXPECT_EQ(top.kind, "A");
  EXPECT_EQ(top.state, "Checked in");
  EXPECT_FALSE(top.configuration.has_value());
  // The four uses get 1, 2, 7 and 3: the second spelling differs from the first only in case,
  // B.SLDPRT brings its own number, and the last use of A.PRT goes on counting for its own path.
  ASSERT_EQ(top.components.size(), 4u);
  // The n-th use of one path is occurrence n; paths compare without regard to case.
  EXPECT_EQ(top.components[0].occurrence, 1);
  EXPECT_EQ(top.components[1].occurrence, 2);
  EXPECT_EQ(top.components[2].occurrence, 7);
  EXPECT_EQ(top.components[3].occurrence, 3);
  EXPECT_EQ(manifest.documents[1].kind, "P");
  // The JSON number 2 is kept as the text "2".
  EXPECT_EQ(manifest.documents[1].fields.at("COST"), "2");
  EXPECT_TRUE(manifest.documents[1].localCopy);   // the user's own check-out
  EXPECT_FALSE(manifest.documents[2].localCopy);  // somebody else's
  EXPECT_EQ(manifest.documents[3].kind, "G");
  EXPECT_FALSE(manifest.documents[3].row);
  EXPECT_EQ(manifest.documents[4].kind, "0");
  // An entry without a path has no file behind it.
  EXPECT_FALSE(manifest.documents[4].file);
  // With no current project given, the first one listed is taken.
  EXPECT_EQ(manifest.currentProject, "FIRST");
  // The user list falls back to the USER_NAME option; the other holder of a check-out is not added
  // to it.
  EXPECT_EQ(manifest.users, std::vector<std::string>{"Anna Rossi"});
}

TEST(ManifestTest, KindFollowsTheExtensionOption) {
  EXPECT_EQ(KindFromExtension("C:\\A\\X.sldasm", true), "A");
  EXPECT_EQ(KindFromExtension("C:\\A\\X.drw", false), "D");
  // With true the short extensions lose their meaning, so .drw falls to G, while the long .sldasm
  // above still gives A.
  EXPECT_EQ(KindFromExtension("C:\\A\\X.drw", true), "G");
  // The dot in the folder name must not be taken for the start of an extension.
  EXPECT_EQ(KindFromExtension("C:\\V1.0\\README", false), "G");
  // The value -1 counts as set, so .PRT gives G here, where the manifest above, without the
  // option, gets P.
  const Manifest manifest = ParseManifest(R"({"options": {"DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW": -1},
    "documents": [{"uid": 1, "id": "A", "path": "C:\\A.PRT"}]})");
  EXPECT_EQ(manifest.documents[0].kind, "G");
}

}  // namespace
}  // namespace velmora::install
