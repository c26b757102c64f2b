/*
 * Copies the installation's names out of the key map into plain struct members, driven by a table
 * that pairs each logical key with the member it fills. The result is a copy, so names loaded
 * afterwards do not reach it; the message files have to be loaded first.
 */
#include <string_view>
#include <utility>

#include "pdm/FieldNames.h"
#include "pdm/PhysicalNames.h"

namespace velmora {

namespace {

// A new name needs both a member in PhysicalNames and a pair here. The compiler does not notice a
// forgotten pair, whose member would just stay "", nor two swapped ones, since every member has
// the same type. Keep the order of the struct.
constexpr std::pair<std::string_view, std::string PhysicalNames::*> kKeys[] = {
    {"NAME_FIELD_CHILD_UNIQUE_ID", &PhysicalNames::fieldChildUniqueId},
    {"NAME_FIELD_PARENT_CHILD_INDEX", &PhysicalNames::fieldParentChildIndex},
    {"NAME_FIELD_PARENT_UNIQUE_ID", &PhysicalNames::fieldParentUniqueId},
    {"NAME_PARENT_CHILD_TABLE", &PhysicalNames::parentChildTable},
    {"NAME_DOCUMENT_TABLE", &PhysicalNames::documentTable},
    {"NAME_FIELD_UNIQUE_ID", &PhysicalNames::fieldUniqueId},
    {"NAME_FIELD_ID", &PhysicalNames::fieldId},
    {"NAME_FIELD_DESCRIPTION", &PhysicalNames::fieldDescription},
    {"NAME_FIELD_MATERIAL", &PhysicalNames::fieldMaterial},
    {"NAME_FIELD_T", &PhysicalNames::fieldT},
    {"NAME_FIELD_CONFIGURATION", &PhysicalNames::fieldConfiguration},
    {"NAME_FIELD_FILE_NAME", &PhysicalNames::fieldFileName},
    {"NAME_FIELD_FILE_DIRECTORY", &PhysicalNames::fieldFileDirectory},
    {"NAME_FIELD_CREATED_BY", &PhysicalNames::fieldCreatedBy},
    {"NAME_FIELD_CREATION_DATE", &PhysicalNames::fieldCreationDate},
    {"NAME_FIELD_LAST_MODIFIED_BY", &PhysicalNames::fieldLastModifiedBy},
    {"NAME_FIELD_LAST_MODIFIED_DATE", &PhysicalNames::fieldLastModifiedDate},
    {"NAME_FIELD_LENGTH", &PhysicalNames::fieldLength},
    {"NAME_FIELD_SURFACE", &PhysicalNames::fieldSurface},
    {"NAME_FIELD_VOLUME", &PhysicalNames::fieldVolume},
    {"NAME_FIELD_WEIGHT", &PhysicalNames::fieldWeight},
    {"NAME_FIELD_SCALE", &PhysicalNames::fieldScale},
    {"NAME_FIELD_SHEET_FORMAT", &PhysicalNames::fieldSheetFormat},
    {"NAME_FIELD_NUMBER_OF_SHEETS", &PhysicalNames::fieldNumberOfSheets},
    {"NAME_FIELD_STATE", &PhysicalNames::fieldState},
    {"NAME_FIELD_REVISION", &PhysicalNames::fieldRevision},
    {"NAME_FIELD_ACTIVE_REVISION", &PhysicalNames::fieldActiveRevision},
    {"NAME_FIELD_CHECK_OUT_BY", &PhysicalNames::fieldCheckOutBy},
    {"NAME_FIELD_CHECK_OUT_DATE", &PhysicalNames::fieldCheckOutDate},
    {"NAME_FIELD_FROZEN_BY", &PhysicalNames::fieldFrozenBy},
    {"NAME_FIELD_FROZEN_DATE", &PhysicalNames::fieldFrozenDate},
};

}  // namespace

PhysicalNames ResolveFieldNames(const FieldNames& names) {
  PhysicalNames physical;
  // The member pointer selects the string to fill: for NAME_DOCUMENT_TABLE with the stored value "
  // DOC ", Lookup trims it and documentTable becomes "DOC".
  for (const auto& [key, member] : kKeys) physical.*member = names.Lookup(key);
  return physical;
}

}  // namespace velmora
