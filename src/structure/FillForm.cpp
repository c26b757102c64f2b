#include "structure/FillForm.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "pdm/Database.h"
#include "pdm/SqlIdentifier.h"
#include "structure/FieldListHandlers.h"
#include "wizard/WizardContext.h"

namespace velmora {
namespace {

void SetColumns(ListView& list, const std::vector<std::string>& headers, const std::string& imageList) {
  // Rows and columns are cleared before the headers are added, so a second call on the same list
  // does not double its columns.
  list.ClearRows();
  list.ClearColumns();
  for (const std::string& header : headers) list.AddColumn(header);
  list.SetImageListName(imageList);
}

void FillResultLists(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  const PhysicalNames& names = ctx.physicalNames;
  const std::string& images = form.ImageList.Name();
  SetColumns(
      form.ListViewSel,
      {"NEW " + names.fieldFileName, names.fieldId, names.fieldFileDirectory, names.fieldFileName, "DOCUMENT_UID"},
      images);
  SetColumns(form.ListViewRem, {names.fieldId, names.fieldFileDirectory, names.fieldFileName}, images);
  SetColumns(form.ListViewCld, {names.fieldId, names.fieldFileDirectory, names.fieldFileName}, images);
}

void ShowLocation(WizardForm& form, const WizardSettings& loaded) {
  const bool newDirectory = loaded.targetDirectories == TargetDirectories::NewRoot;
  form.NewDirectory.SetVisible(newDirectory);
  form.SetDir.SetVisible(newDirectory);
  form.Flat_Structure.SetVisible(newDirectory);
  if (newDirectory) {
    form.Flat_Structure.SetValue(loaded.keepDirectoryLevels.On());
    form.NewDir.SetValue(true);
    form.NewDirectory.SetText(loaded.newRootDirectory);
  } else {
    form.NewDir.SetValue(false);
    form.OriginalDir.SetValue(true);
  }
}

void ShowLocalCheckOut(WizardContext& ctx, const WizardSettings& loaded) {
  const bool offered = ctx.channel.GetOption("OK_LOCAL_CHECKOUT_MODE") == std::optional<std::string>("1");
  ctx.form.Original.SetVisible(offered);
  ctx.form.UseCheckedOut.SetVisible(offered);
  if (offered) ctx.form.UseCheckedOut.SetValue(loaded.useLocalCheckedOut.On());
}

void ShowNamingMode(WizardForm& form, const WizardSettings& loaded) {
  // A number of no mode leaves the buttons as they are.
  const std::optional<NamingMode> mode = loaded.namingMode.Named();
  if (!mode) return;
  switch (*mode) {
    case NamingMode::Suffix:
      form.Suffix.SetValue(true);
      form.Prefix.SetValue(false);
      form.replace.SetValue(false);
      break;
    case NamingMode::Prefix:
      form.Prefix.SetValue(true);
      form.Suffix.SetValue(false);
      form.replace.SetValue(false);
      break;
    case NamingMode::Replace:
      form.replace.SetValue(true);
      form.Suffix.SetValue(false);
      form.Prefix.SetValue(false);
      form.ReplaceText.SetText(loaded.replaceText);
      form.ReplaceWithText.SetText(loaded.replaceWithText);
      break;
  }
}

// The project records are the rows of kind "0"; the kind column is "T" in
// every installation, whatever name the message files give it.
void FillProjects(WizardContext& ctx) {
  // Table and column names cannot be bound as statement parameters, so they go through these
  // checks before they are joined into the SQL text.
  const std::string& id = RequireIdentifier(ctx.physicalNames.fieldId, "The ID field");
  const std::string& table = RequireTableName(ctx.physicalNames.documentTable, "The document table");
  const auto connection = OpenConnection(ctx.services.database, ctx.connection);
  // DISTINCT gives an ID shared by several rows one entry in the box, and the sort makes the
  // entries follow the database's order.
  const auto rows =
      connection->Execute("SELECT DISTINCT " + id + "  FROM " + table + " WHERE T='0' ORDER BY " + id + " ASC");
  while (rows->Next()) ctx.form.ProjectBox.AddItem(rows->Value(std::size_t{0}));
}

void FillFieldLists(WizardContext& ctx) {
  const auto connection = OpenConnection(ctx.services.database, ctx.connection);
  for (const Column& column : connection->TableColumns(ctx.physicalNames.documentTable)) {
    // Both lists get the same columns in table order, without the ones the PDM maintains itself.
    if (!IsSelectableField(ctx.physicalNames, column.name)) continue;
    ctx.form.DBFieldList.AddItem(column.name);
    ctx.form.DBFilterList.AddItem(column.name);
  }
}

// A list the database cannot give stays empty; the user is told why and the
// dialog opens all the same.
template <typename Fill>
void FillFromDatabase(WizardContext& ctx, const char* what, Fill fill) {
  try {
    // Only DatabaseError is turned into a message; any other exception leaves FillForm, before the
    // loaded settings are put back. Each fill opens its own connection, so a failure with the
    // projects does not stop the field lists from being tried.
    fill(ctx);
  } catch (const DatabaseError& error) {
    ctx.services.ui.MessageBox(fmt::format("The {} could not be read from the database: {}", what, error.what()));
  }
}

void ShowDatabaseFilter(WizardForm& form, const WizardSettings& loaded) {
  const bool on = loaded.useDatabaseFilter.On();
  form.DBFilterCkeckBox.SetValue(on);
  form.DBFilterList.SetVisible(on);
  form.DBFilterField.SetVisible(on);
  form.DBFilterFieldValue.SetVisible(on);
  if (on) {
    form.DBFilterField.SetText(loaded.databaseFilterField);
    form.DBFilterFieldValue.SetText(loaded.databaseFilterValue);
  }
}

}  // namespace

void FillForm(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  // The values to show, read before any handler runs.
  const WizardSettings loaded = ctx.Settings;

  FillResultLists(ctx);
  form.DupAssembly.SetBackColour(ctx.SimulationNeededColour);

  if (loaded.copyScope == CopyScope::CompleteStructure) {
    form.CopyComplete.SetValue(true);
  } else if (loaded.copyScope == CopyScope::SelectedComponents) {
    form.CopySelected.SetValue(true);
  }
  form.OpenAsm.SetValue(loaded.openAfterDuplication.On());
  ShowLocation(form, loaded);
  ShowLocalCheckOut(ctx, loaded);
  ShowNamingMode(form, loaded);

  FillFromDatabase(ctx, "projects", FillProjects);
  form.ProjectBox.SetText(ctx.channel.GetOption("PROJECT_ID").value_or(""));
  form.ProjectBox.SetEnabled(false);
  form.SelProject.SetVisible(false);

  if (loaded.filterMatch == FilterMatch::RemoveMatching) {
    form.KeepComponents.SetValue(false);
    form.RemoveComponents.SetValue(true);
  } else if (loaded.filterMatch == FilterMatch::KeepMatching) {
    form.RemoveComponents.SetValue(false);
    form.KeepComponents.SetValue(true);
  }

  FillFromDatabase(ctx, "database fields", FillFieldLists);
  form.SuffixPrefix.SetText(loaded.affixText);
  ShowDatabaseFilter(form, loaded);

  form.MultiPage2.SetValue(0);
  form.MultiPage1.SetValue(0);
  form.AsmTree1.SetImageListName(form.ImageList.Name());

  // Not every value above changes a control, so not every fill raises a
  // handler that invalidates.
  form.InvalidateSimulation();
  // Showing a value changes no setting, though the handlers the fill raised
  // normalise what they take: a location code other than 1 and 2 selects
  // OriginalDir, a root without its "\" gains one in the text box's handler.
  ctx.Settings = loaded;
}

}  // namespace velmora
