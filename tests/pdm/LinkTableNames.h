#pragma once

#include <string>
#include <utility>

#include "pdm/PhysicalNames.h"

namespace velmora::test {

// The names of a small PDM: documents in DOCS keyed by UID, parent and child
// in LINKS; fieldId and fieldT name the document's ID and kind columns.
inline PhysicalNames LinkTableNames(std::string fieldId = "ID", std::string fieldT = "T") {
  PhysicalNames names;
  names.documentTable = "DOCS";
  names.parentChildTable = "LINKS";
  names.fieldUniqueId = "UID";
  names.fieldId = std::move(fieldId);
  names.fieldT = std::move(fieldT);
  names.fieldParentUniqueId = "PARENT";
  names.fieldChildUniqueId = "CHILD";
  return names;
}

}  // namespace velmora::test
