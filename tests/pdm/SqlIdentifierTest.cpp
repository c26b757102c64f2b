/*
 * Checks which texts pass as field names, table names and numeric ids, using tables of accepted
 * and refused spellings. The predicates answer yes or no, while the Require functions hand back
 * the string they were given or throw a DatabaseError whose text joins the caller's label and the
 * rejected name. A table name may carry one schema prefix; a plain identifier may not.
 */
#include <gtest/gtest.h>

#include "pdm/Database.h"
#include "pdm/SqlIdentifier.h"

namespace velmora {
namespace {

TEST(SqlIdentifierTest, OnlyPlainIdentifiersPass) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {
      {"DOCUMENTS", true}, {"_x1", true},          {"Field_2", true}, {"", false},
      {"1ST", false},      {"DOC TABLE", false},   {"A.B", false},    {"ID;DROP", false},
      {"\"ID\"", false},   {"N\xC3\xA4me", false}, {"ID--", false},   {"T'", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainIdentifier(c.name), c.plain) << c.name;
}

TEST(SqlIdentifierTest, TableNamesMayNameTheirSchema) {
  struct Case {
    const char* name;
    bool table;
  };
  const Case cases[] = {
      {"DOCUMENTS", true},   {"main.DOCUMENTS", true},  {"dbo.Doc_2", true},        {"A.B.C", false},
      {".DOCUMENTS", false}, {"main.", false},          {"main..DOCUMENTS", false}, {"main. DOCS", false},
      {"1x.DOCS", false},    {"main.DOCS;DROP", false}, {"\"main\".DOCS", false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTableName(c.name), c.table) << c.name;

  const std::string dotted = "main.DOCUMENTS";
  // Equal addresses prove that the argument itself comes back by reference and not a copy, so the
  // result lives no longer than the string passed in.
  EXPECT_EQ(&RequireTableName(dotted, "NAME_DOCUMENT_TABLE"), &dotted);
  EXPECT_THROW(RequireIdentifier(dotted, "NAME_FIELD_ID"), DatabaseError) << "a field has no schema";
  try {
    RequireTableName("main.DOCS x", "NAME_DOCUMENT_TABLE");
    FAIL() << "no error";
  } catch (const DatabaseError& error) {
    EXPECT_STREQ(error.what(), "NAME_DOCUMENT_TABLE is not a valid table/field name: 'main.DOCS x'");
  }
}

TEST(SqlIdentifierTest, RequireIdentifierNamesWhatAndTheName) {
  const std::string good = "ID";
  EXPECT_EQ(&RequireIdentifier(good, "The key field"), &good);
  try {
    RequireIdentifier("ID OR 1=1", "NAME_FIELD_ID");
    FAIL() << "no error";
  } catch (const DatabaseError& error) {
    EXPECT_STREQ(error.what(), "NAME_FIELD_ID is not a valid table/field name: 'ID OR 1=1'");
  }
}

TEST(SqlIdentifierTest, UniqueIdsAreSigned32BitDecimals) {
  struct Case {
    const char* text;
    bool number;
  };
  // The limits are those of a signed 32-bit integer: 2147483647 passes and 2147483648 does not,
  // while -2147483648 still does. Spaces around the number are accepted, but a tab, a space after
  // the sign or a space between digits is not.
  const Case cases[] = {
      {"0", true},           {"1000", true},        {"-5", true},   {"+5", true},   {"2147483647", true},
      {"-2147483648", true}, {"2147483648", false}, {"", false},    {"-", false},   {"+", false},
      {" 5", true},          {"5 ", true},          {" +5 ", true}, {"1.0", false}, {"1 OR 1=1", false},
      {"0x10", false},       {"\t5", false},        {" ", false},   {"5 5", false}, {"+ 5", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUniqueIdNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace velmora
