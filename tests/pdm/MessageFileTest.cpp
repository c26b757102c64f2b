/*
 * Checks how the lines of a message file become a FieldNames, and how those names become the
 * PhysicalNames of tables and columns. The line rules are tested on a fixture file found through
 * PDM_FIXTURES, which the build has to define; the resolving test adds its names by hand and needs
 * no file.
 */
#include <gtest/gtest.h>

#include "HostFolder.h"
#include "pdm/FieldNames.h"
#include "pdm/PhysicalNames.h"

#ifndef PDM_FIXTURES
#error "PDM_FIXTURES names the fixture folder"
#endif

namespace velmora {
namespace {

TEST(MessageFileTest, LinesFollowTheTabAndBlankForms) {
  test::HostFolder folder;
  FieldNames names;
  LoadMessageFile(folder.Files(), HostPath(PDM_FIXTURES "/lines.msg"), names);

  struct Case {
    const char* key;
    bool held;
    const char* value;
  };
  const Case cases[] = {
      {"NAME_TRIMMED", true, "Documents"},  // key and value lose their blanks
      {"NAME_COMMENT", false, ""},
      {";NAME_COMMENTED", false, ""},
      {"NAME_NO_QUOTE", false, ""},
      {"NAME_OPEN", true, "runs to the end"},
      {"NAME_BLANK_FORM", true, "Blank form"},
      {"NAME_BLANK_FORM_NO_QUOTE", false, ""},
      {"NAME_NO_BLANK\"glued\"", false, ""},
      {"NAME_Q\"x\"", true, "x"},  // the value starts at the line's first quote
      {"NAME_LEADING", false, ""},
      {"", true, "leading blank"},  // the blank form does not trim its key
      {"NAME_FIRST", true, "first"},
      {"NAME_INNER BLANK", true, "tab form keeps inner blanks"},
      {"NAME_EMPTY", true, ""},
      {"NAME_LOWER", false, ""},
      {"name_lower", true, "lower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Contains is checked besides Lookup because Lookup gives the empty text both for a key that
    // is not held and for NAME_EMPTY, which is held with an empty value.
    EXPECT_EQ(names.Contains(c.key), c.held);
    EXPECT_EQ(names.Lookup(c.key), c.value);
  }
  // Nine is the number of rows marked as held, so the file adds no key that the table leaves out.
  EXPECT_EQ(names.Size(), 9u);
}

TEST(MessageFileTest, AnUnreadableFileIsAnErrorNamingIt) {
  test::HostFolder folder;
  FieldNames names;
  try {
    LoadMessageFile(folder.Files(), HostPath(folder.Path("missing.msg").string()), names);
    // Without this line the test would pass when nothing is thrown.
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("missing.msg"), std::string::npos) << error.what();
  }
}

TEST(MessageFileTest, ResolveFieldNamesLooksUpEveryKeyTrimmed) {
  FieldNames names;
  // The blanks around the value are part of the test: " DOCUMENTS " must resolve to "DOCUMENTS".
  names.Add("NAME_DOCUMENT_TABLE", " DOCUMENTS ");
  names.Add("NAME_FIELD_CHILD_UNIQUE_ID", "CHILD_UNIQUE_ID");
  names.Add("NAME_FIELD_FROZEN_DATE", "FROZEN_DATE");
  const PhysicalNames physical = ResolveFieldNames(names);
  EXPECT_EQ(physical.documentTable, "DOCUMENTS");
  EXPECT_EQ(physical.fieldChildUniqueId, "CHILD_UNIQUE_ID");
  EXPECT_EQ(physical.fieldFrozenDate, "FROZEN_DATE");
  EXPECT_EQ(physical.fieldId, "") << "a key the files lack resolves to the empty text";
}

}  // namespace
}  // namespace velmora
