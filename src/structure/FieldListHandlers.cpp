/*
 * Decides which database columns the form offers, and carries the user's changes in the field
 * lists and the database filter controls into ctx.Settings. Form and settings hold the same data
 * twice, so a handler that changes a control also writes the setting. For the fields to read the
 * list box leads: the setting is rebuilt whole from its items after an add or a remove.
 */
#include "structure/FieldListHandlers.h"

#include <algorithm>
#include <array>
#include <string>

#include "form/WizardForm.h"
#include "pdm/PhysicalNames.h"
#include "wizard/WizardContext.h"

namespace velmora {
namespace {

constexpr std::string_view kUpdateStamp = "UPDATE_STAMP";

}  // namespace

bool IsSelectableField(const PhysicalNames& names, std::string_view columnName) {
  // Pointers avoid copying 24 strings for each column tested. The names are resolved at run time,
  // so a name that resolved to the empty text excludes no named column.
  const std::array<const std::string*, 24> systemFields{
      &names.fieldUniqueId,       &names.fieldFrozenBy,       &names.fieldFrozenDate, &names.fieldCheckOutDate,
      &names.fieldCheckOutBy,     &names.fieldActiveRevision, &names.fieldRevision,   &names.fieldState,
      &names.fieldNumberOfSheets, &names.fieldSheetFormat,    &names.fieldScale,      &names.fieldWeight,
      &names.fieldVolume,         &names.fieldSurface,        &names.fieldLength,     &names.fieldLastModifiedDate,
      &names.fieldLastModifiedBy, &names.fieldCreationDate,   &names.fieldCreatedBy,  &names.fieldFileDirectory,
      &names.fieldFileName,       &names.fieldConfiguration,  &names.fieldT,          &names.fieldId,
  };
  for (const std::string* field : systemFields) {
    if (*field == columnName) return false;
  }
  return columnName != kUpdateStamp;
}

bool IsFieldToRead(const WizardContext& ctx, std::string_view columnName) {
  if (ctx.Settings.fieldsToRead.empty()) return false;
  const auto& items = ctx.form.FieldsToRead.Items();
  return std::find(items.begin(), items.end(), columnName) != items.end();
}

void RebuildFieldsToRead(WizardContext& ctx) { ctx.Settings.fieldsToRead = ctx.form.FieldsToRead.Items(); }

void DBFieldList_DblClick(WizardContext& ctx) {
  if (ctx.form.DBFieldList.ListIndex() < 0) return;
  std::string entry = ctx.form.DBFieldList.SelectedEntry();
  // A field already listed is skipped, so a second double-click adds no duplicate. The test has to
  // come before entry is moved into the list.
  if (IsFieldToRead(ctx, entry)) return;
  ctx.form.FieldsToRead.AddItem(std::move(entry));
  RebuildFieldsToRead(ctx);
}

void FieldsToRead_DblClick(WizardContext& ctx) {
  const int index = ctx.form.FieldsToRead.ListIndex();
  if (index < 0) return;
  ctx.form.FieldsToRead.RemoveItem(static_cast<std::size_t>(index));
  RebuildFieldsToRead(ctx);
}

void DBFilterCkeckBox_Change(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  const bool on = form.DBFilterCkeckBox.Value();
  ctx.Settings.useDatabaseFilter = on;
  form.DBFilterList.SetVisible(on);
  form.DBFilterField.SetVisible(on);
  form.DBFilterFieldValue.SetVisible(on);
}

void DBFilterField_Change(WizardContext& ctx) { ctx.Settings.databaseFilterField = ctx.form.DBFilterField.Text(); }

void DBFilterFieldValue_Change(WizardContext& ctx) {
  ctx.Settings.databaseFilterValue = ctx.form.DBFilterFieldValue.Text();
}

void DBFilterList_DblClick(WizardContext& ctx) {
  if (ctx.form.DBFilterList.ListIndex() < 0) return;
  const std::string entry = ctx.form.DBFilterList.SelectedEntry();
  // Setting the text can run DBFilterField_Change, which stores the same entry; the assignment
  // below gives the setting its value either way.
  ctx.form.DBFilterField.SetText(entry);
  ctx.Settings.databaseFilterField = entry;
}

}  // namespace velmora
