#pragma once

#include <string>
#include <string_view>

namespace velmora {

class OptionSource;

// The CAD application's document types, by the numbers its OpenDoc takes.
enum class CadDocumentType { Other = 0, Part = 1, Assembly = 2, Drawing = 3 };

// The class of a document: the code the wizard compares and builds icon keys
// from ("A" assembly, "P" part, "D" drawing, "G" any other file) and the CAD
// application's document type that OpenDoc takes.
struct DocumentType {
  std::string code;
  CadDocumentType cadType = CadDocumentType::Other;

  bool operator==(const DocumentType&) const = default;
};

namespace DocumentTypes {
inline const DocumentType Assembly{"A", CadDocumentType::Assembly};
inline const DocumentType Part{"P", CadDocumentType::Part};
inline const DocumentType Drawing{"D", CadDocumentType::Drawing};
inline const DocumentType Other{"G", CadDocumentType::Other};
}  // namespace DocumentTypes

// Classes a document by its extension, without regard to letter case. The
// long extensions need no request; the short ones ("ASM", "PRT", "DRW") count
// unless the PDM option "DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW" is true,
// and that option is asked for anew on every such call.
DocumentType GetDocumentType(std::string_view path, OptionSource& options);

}  // namespace velmora
