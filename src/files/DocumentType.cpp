/*
 * Maps a file extension to one of four fixed document types, asking for the PDM option only when
 * the extension itself leaves the answer open.
 */
#include "files/DocumentType.h"

#include "files/OptionSource.h"
#include "files/PathParts.h"
#include "text/UpperCaseKey.h"

namespace velmora {

namespace {

// The host answers Booleans as numbers: true is -1, and 1 is not true.
bool ShortExtensionsSwitchedOff(OptionSource& options) {
  // A failed query becomes "", so the short extensions then still count.
  return options.GetOption("DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW").value_or("") == "-1";
}

}  // namespace

DocumentType GetDocumentType(std::string_view path, OptionSource& options) {
  const std::string extension = UpperCaseKey(ExtensionPart(path));
  if (extension == "SLDASM") return DocumentTypes::Assembly;
  if (extension == "SLDPRT") return DocumentTypes::Part;
  if (extension == "SLDDRW") return DocumentTypes::Drawing;

  // "X.SLDPRT" has returned by now without a request; "X.TXT" costs one although it ends as Other
  // either way.
  if (ShortExtensionsSwitchedOff(options)) return DocumentTypes::Other;
  if (extension == "ASM") return DocumentTypes::Assembly;
  if (extension == "PRT") return DocumentTypes::Part;
  if (extension == "DRW") return DocumentTypes::Drawing;
  return DocumentTypes::Other;
}

}  // namespace velmora
