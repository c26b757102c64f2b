#pragma once

#include <string>
#include <string_view>

namespace velmora {

class OptionSource;

// The class of a document: the code the wizard compares and builds icon keys
// from ("A" assembly, "P" part, "D" drawing, "G" any other file) and the CAD
// application's document type number that OpenDoc takes.
struct DocumentType {
  std::string code;
  int cadType = 0;

  bool operator==(const DocumentType&) const = default;
};

namespace DocumentTypes {
inline const DocumentType Assembly{"A", 2};
inline const DocumentType Part{"P", 1};
inline const DocumentType Drawing{"D", 3};
inline const DocumentType Other{"G", 0};
}  // namespace DocumentTypes

// Classes a document by its extension, without regard to letter case. The
// long extensions need no request; the short ones ("ASM", "PRT", "DRW") count
// unless the PDM option "DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW" is true,
// and that option is asked for anew on every such call.
DocumentType GetDocumentType(std::string_view path, OptionSource& options);

}  // namespace velmora
