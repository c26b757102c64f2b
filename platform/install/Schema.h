#pragma once

#include <string_view>
#include <utility>

namespace velmora::install {

// The physical names of the local PDM database. The installation writes them
// into its message files under the logical keys, so the wizard learns them the
// way it would on any installation; the PDM host and the installation tool,
// which own this schema, use them directly.
namespace schema {
inline constexpr std::string_view DocumentTable = "DOCUMENTS";
inline constexpr std::string_view ParentChildTable = "PARENT_CHILD";

inline constexpr std::string_view UniqueId = "UNIQUE_ID";
inline constexpr std::string_view Id = "ID";
inline constexpr std::string_view Kind = "T";  // the project query names it "T" literally
inline constexpr std::string_view Configuration = "CONFIGURATION";
inline constexpr std::string_view FileName = "FILE_NAME";
inline constexpr std::string_view FileDirectory = "FILE_DIRECTORY";
inline constexpr std::string_view Description = "DESCRIPTION";
inline constexpr std::string_view Material = "MATERIAL";
inline constexpr std::string_view State = "STATE";
inline constexpr std::string_view Revision = "REVISION";
inline constexpr std::string_view CheckOutBy = "CHECK_OUT_BY";
inline constexpr std::string_view CreatedBy = "CREATED_BY";
inline constexpr std::string_view CreationDate = "CREATION_DATE";
inline constexpr std::string_view Project = "PROJECT";
inline constexpr std::string_view UpdateStamp = "UPDATE_STAMP";

inline constexpr std::string_view ParentUniqueId = "PARENT_UNIQUE_ID";
inline constexpr std::string_view ChildUniqueId = "CHILD_UNIQUE_ID";
inline constexpr std::string_view ParentChildIndex = "LINK_INDEX";

inline constexpr std::string_view CheckedInState = "Checked in";
inline constexpr std::string_view BeingModifiedState = "Being modified";
}  // namespace schema

// Every logical key of the message files with its physical name in this schema.
inline constexpr std::pair<std::string_view, std::string_view> kLogicalNames[] = {
    {"NAME_DOCUMENT_TABLE", schema::DocumentTable},
    {"NAME_PARENT_CHILD_TABLE", schema::ParentChildTable},
    {"NAME_FIELD_UNIQUE_ID", schema::UniqueId},
    {"NAME_FIELD_ID", schema::Id},
    {"NAME_FIELD_T", schema::Kind},
    {"NAME_FIELD_CONFIGURATION", schema::Configuration},
    {"NAME_FIELD_FILE_NAME", schema::FileName},
    {"NAME_FIELD_FILE_DIRECTORY", schema::FileDirectory},
    {"NAME_FIELD_DESCRIPTION", schema::Description},
    {"NAME_FIELD_MATERIAL", schema::Material},
    {"NAME_FIELD_CHILD_UNIQUE_ID", schema::ChildUniqueId},
    {"NAME_FIELD_PARENT_UNIQUE_ID", schema::ParentUniqueId},
    {"NAME_FIELD_PARENT_CHILD_INDEX", schema::ParentChildIndex},
    {"NAME_FIELD_CREATED_BY", schema::CreatedBy},
    {"NAME_FIELD_CREATION_DATE", schema::CreationDate},
    {"NAME_FIELD_LAST_MODIFIED_BY", "LAST_MODIFIED_BY"},
    {"NAME_FIELD_LAST_MODIFIED_DATE", "LAST_MODIFIED_DATE"},
    {"NAME_FIELD_LENGTH", "LENGTH"},
    {"NAME_FIELD_SURFACE", "SURFACE"},
    {"NAME_FIELD_VOLUME", "VOLUME"},
    {"NAME_FIELD_WEIGHT", "WEIGHT"},
    {"NAME_FIELD_SCALE", "SCALE"},
    {"NAME_FIELD_SHEET_FORMAT", "SHEET_FORMAT"},
    {"NAME_FIELD_NUMBER_OF_SHEETS", "NUMBER_OF_SHEETS"},
    {"NAME_FIELD_STATE", schema::State},
    {"NAME_FIELD_REVISION", schema::Revision},
    {"NAME_FIELD_ACTIVE_REVISION", "ACTIVE_REVISION"},
    {"NAME_FIELD_CHECK_OUT_BY", schema::CheckOutBy},
    {"NAME_FIELD_CHECK_OUT_DATE", "CHECK_OUT_DATE"},
    {"NAME_FIELD_FROZEN_BY", "FROZEN_BY"},
    {"NAME_FIELD_FROZEN_DATE", "FROZEN_DATE"},
    {"NAME_FIELD_CATEGORY", "CATEGORY"},
    {"NAME_FIELD_SUPPLIER_ID", "SUPPLIER_ID"},
    {"NAME_FIELD_CLIENT_ID", "CLIENT_ID"},
    {"NAME_FIELD_COST", "COST"},
    {"NAME_FIELD_MAKE_BUY", "MAKE_BUY"},
    {"NAME_FIELD_NOTES", "NOTES"},
    {"NAME_STATE_CHECKED_IN_STRING", schema::CheckedInState},
    {"NAME_STATE_BEING_MODIFIED_STRING", schema::BeingModifiedState},
};

}  // namespace velmora::install
