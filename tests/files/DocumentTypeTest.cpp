/*
 * Checks how a path's extension becomes a document type, and how many option requests that costs.
 * The long SLD extensions are settled from the path alone, while the other paths cost one request
 * for a single option, which decides whether the short extensions count. CountedOptions is built
 * with the option's value and exposes the requests through its counter and the last name asked.
 */
#include "files/DocumentType.h"

#include <gtest/gtest.h>

#include <map>

#include "CountedOptions.h"

namespace velmora {
namespace {

using test::CountedOptions;

// The option is "-1" here, the value that switches the short extensions off, so the long ones are
// shown to be independent of it.
TEST(DocumentTypeTest, LongExtensionsNeedNoRequestInAnyLetterCase) {
  CountedOptions options("-1");
  for (const auto& [path, expected] :
       std::map<std::string, DocumentType>{{R"(C:\A\TOP.SLDASM)", DocumentTypes::Assembly},
                                           {R"(C:\A\top.sldasm)", DocumentTypes::Assembly},
                                           {R"(C:\A\Pump.SldPrt)", DocumentTypes::Part},
                                           {R"(C:\A\PUMP.slddrw)", DocumentTypes::Drawing}}) {
    EXPECT_EQ(GetDocumentType(path, options), expected) << path;
  }
  EXPECT_EQ(options.asked, 0);
}

TEST(DocumentTypeTest, ShortExtensionsCountUnlessTheOptionIsTrue) {
  struct Case {
    std::optional<std::string> option;
    std::string path;
    DocumentType expected;
  };
  // In C:\V1.0\README the last dot belongs to a directory, so the text after it matches no
  // extension and the result is Other.
  const Case cases[] = {
      {std::nullopt, R"(C:\A\TOP.asm)", DocumentTypes::Assembly},
      {"", R"(C:\A\TOP.ASM)", DocumentTypes::Assembly},
      {"0", R"(C:\A\PUMP.prt)", DocumentTypes::Part},
      {"1", R"(C:\A\PUMP.DRW)", DocumentTypes::Drawing},  // 1 is not the Boolean true
      {"True", R"(C:\A\TOP.asm)", DocumentTypes::Assembly},
      {"-1", R"(C:\A\TOP.asm)", DocumentTypes::Other},
      {"-1", R"(C:\A\PUMP.PRT)", DocumentTypes::Other},
      {std::nullopt, R"(C:\A\notes.txt)", DocumentTypes::Other},
      {std::nullopt, R"(C:\A\README)", DocumentTypes::Other},
      {std::nullopt, R"(C:\V1.0\README)", DocumentTypes::Other},
  };
  for (const Case& c : cases) {
    // A new counter for each case: even a path without an extension must ask exactly once.
    CountedOptions options(c.option);
    EXPECT_EQ(GetDocumentType(c.path, options), c.expected) << c.path << " with " << c.option.value_or("(none)");
    EXPECT_EQ(options.asked, 1) << c.path;
    EXPECT_EQ(options.lastName, "DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW");
  }
}

// The answer is not kept between calls, so the same path asks again.
TEST(DocumentTypeTest, TheOptionIsAskedOnEveryCall) {
  CountedOptions options(std::nullopt);
  GetDocumentType("A.PRT", options);
  GetDocumentType("A.PRT", options);
  EXPECT_EQ(options.asked, 2);
}

TEST(DocumentTypeTest, CodesCarryTheCadTypeNumbers) {
  EXPECT_EQ(DocumentTypes::Assembly, (DocumentType{"A", CadDocumentType{2}}));
  EXPECT_EQ(DocumentTypes::Part, (DocumentType{"P", CadDocumentType{1}}));
  EXPECT_EQ(DocumentTypes::Drawing, (DocumentType{"D", CadDocumentType{3}}));
  EXPECT_EQ(DocumentTypes::Other, (DocumentType{"G", CadDocumentType{0}}));
}

}  // namespace
}  // namespace velmora
