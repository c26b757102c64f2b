#pragma once

#include <string_view>

namespace velmora {

struct PhysicalNames;
struct WizardContext;

// Whether a column of the document table is offered in DBFieldList and
// DBFilterList: false for the columns the PDM keeps itself (24 logical keys
// and "UPDATE_STAMP"), compared exactly, letter case included.
bool IsSelectableField(const PhysicalNames& names, std::string_view columnName);

// Whether columnName is an item of FieldsToRead; false while fieldsToRead is empty.
bool IsFieldToRead(const WizardContext& ctx, std::string_view columnName);
// fieldsToRead becomes the items of FieldsToRead, in list order.
void RebuildFieldsToRead(WizardContext& ctx);

// The handlers of the field lists and of the database-value filter. None of
// them invalidates the simulation: the fields count at registration, the
// filter at the next simulation.
void DBFieldList_DblClick(WizardContext& ctx);
void FieldsToRead_DblClick(WizardContext& ctx);
void DBFilterCkeckBox_Change(WizardContext& ctx);
void DBFilterField_Change(WizardContext& ctx);
void DBFilterFieldValue_Change(WizardContext& ctx);
void DBFilterList_DblClick(WizardContext& ctx);

}  // namespace velmora
