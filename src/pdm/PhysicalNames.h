#pragma once

#include <string>

namespace velmora {

class FieldNames;

// The physical table and field names of the installation, resolved once at
// start from their logical keys ("" for a key the message files lack).
struct PhysicalNames {
  std::string fieldChildUniqueId;     // NAME_FIELD_CHILD_UNIQUE_ID
  std::string fieldParentChildIndex;  // NAME_FIELD_PARENT_CHILD_INDEX
  std::string fieldParentUniqueId;    // NAME_FIELD_PARENT_UNIQUE_ID
  std::string parentChildTable;       // NAME_PARENT_CHILD_TABLE
  std::string documentTable;          // NAME_DOCUMENT_TABLE
  std::string fieldUniqueId;          // NAME_FIELD_UNIQUE_ID
  std::string fieldId;                // NAME_FIELD_ID
  std::string fieldDescription;       // NAME_FIELD_DESCRIPTION
  std::string fieldMaterial;          // NAME_FIELD_MATERIAL
  std::string fieldT;                 // NAME_FIELD_T
  std::string fieldConfiguration;     // NAME_FIELD_CONFIGURATION
  std::string fieldFileName;          // NAME_FIELD_FILE_NAME
  std::string fieldFileDirectory;     // NAME_FIELD_FILE_DIRECTORY
  // Fields the PDM maintains itself.
  std::string fieldCreatedBy;         // NAME_FIELD_CREATED_BY
  std::string fieldCreationDate;      // NAME_FIELD_CREATION_DATE
  std::string fieldLastModifiedBy;    // NAME_FIELD_LAST_MODIFIED_BY
  std::string fieldLastModifiedDate;  // NAME_FIELD_LAST_MODIFIED_DATE
  std::string fieldLength;            // NAME_FIELD_LENGTH
  std::string fieldSurface;           // NAME_FIELD_SURFACE
  std::string fieldVolume;            // NAME_FIELD_VOLUME
  std::string fieldWeight;            // NAME_FIELD_WEIGHT
  std::string fieldScale;             // NAME_FIELD_SCALE
  std::string fieldSheetFormat;       // NAME_FIELD_SHEET_FORMAT
  std::string fieldNumberOfSheets;    // NAME_FIELD_NUMBER_OF_SHEETS
  // Life-cycle fields the PDM maintains.
  std::string fieldState;           // NAME_FIELD_STATE
  std::string fieldRevision;        // NAME_FIELD_REVISION
  std::string fieldActiveRevision;  // NAME_FIELD_ACTIVE_REVISION
  std::string fieldCheckOutBy;      // NAME_FIELD_CHECK_OUT_BY
  std::string fieldCheckOutDate;    // NAME_FIELD_CHECK_OUT_DATE
  std::string fieldFrozenBy;        // NAME_FIELD_FROZEN_BY
  std::string fieldFrozenDate;      // NAME_FIELD_FROZEN_DATE
};

// Looks up every key once, in the order the members are listed.
PhysicalNames ResolveFieldNames(const FieldNames& names);

}  // namespace velmora
