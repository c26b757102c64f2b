/*
 * Builds result-list rows from the plan in ComponentTable, fetching each document's ID, directory
 * and file name through the channel by unique ID. The planned new path comes from the table, while
 * kept-out rows show the current ID in its place. The adding functions clear nothing, so
 * ClearResultLists has to run before a new plan is shown. SourcePathOfRow reads back the sub-items
 * laid down here, which ties it to their order.
 */
#include "naming/ResultLists.h"

#include "files/DocumentType.h"
#include "form/WizardForm.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The attributes a row shows, as the PDM host gives them at the moment.
struct RowAttributes {
  std::string id;
  std::string directory;
  std::string fileName;
};

// A fetch whose command fails gives an empty string, so the row gets a blank field and the listing
// goes on.
RowAttributes Fetch(WizardContext& ctx, const std::string& uid) {
  const PhysicalNames& names = ctx.physicalNames;
  RowAttributes attributes;
  attributes.id = ctx.channel.FetchByUid(uid, names.fieldId);
  attributes.directory = ctx.channel.FetchByUid(uid, names.fieldFileDirectory);
  attributes.fileName = ctx.channel.FetchByUid(uid, names.fieldFileName);
  return attributes;
}

ListRow SelectedRow(const RowAttributes& attributes, const std::string& uid, const std::string& newPath,
                    std::string icon) {
  return ListRow{newPath, uid, std::move(icon), {attributes.id, attributes.directory, attributes.fileName, uid}};
}

}  // namespace

// Sub-items count from 1 here: 2 is the directory and 3 the file name, as SelectedRow orders them.
// Nothing is put between them, so the directory must carry its own trailing separator.
std::string SourcePathOfRow(const ListView& list, std::size_t k) { return list.SubItem(k, 2) + list.SubItem(k, 3); }

std::string DocumentLetter(OptionSource& options, std::string_view fileName) {
  return GetDocumentType(fileName, options).code;
}

ListRow SelectedComponentRow(WizardContext& ctx, const std::string& uid, const std::string& newPath) {
  const RowAttributes attributes = Fetch(ctx, uid);
  return SelectedRow(attributes, uid, newPath, DocumentLetter(ctx.channel, attributes.fileName) + "B");
}

ListRow SelectedDrawingRow(WizardContext& ctx, const std::string& uid, const std::string& newPath) {
  return SelectedRow(Fetch(ctx, uid), uid, newPath, "D");
}

ListRow KeptOutRow(WizardContext& ctx, const std::string& uid) {
  const RowAttributes attributes = Fetch(ctx, uid);
  // A "G" document asks for the key "G", which the image list lacks: the
  // view shows such a row without an icon.
  return ListRow{attributes.id,
                 uid,
                 DocumentLetter(ctx.channel, attributes.fileName),
                 {attributes.directory, attributes.fileName}};
}

void ClearResultLists(WizardForm& form) {
  form.ListViewSel.ClearRows();
  form.ListViewRem.ClearRows();
  form.ListViewCld.ClearRows();
}

void AddComponentAndFilteredRows(WizardContext& ctx) {
  const ComponentTable& table = ctx.ComponentTable;
  for (std::size_t i = 0; i < table.KeptUids.size(); ++i) {
    // NewPaths runs parallel to KeptUids, so every kept component must have been named first.
    ctx.form.ListViewSel.AddRow(SelectedComponentRow(ctx, table.KeptUids[i], table.NewPaths[i]));
  }
  for (const std::string& uid : table.FilteredUids) ctx.form.ListViewRem.AddRow(KeptOutRow(ctx, uid));
}

void AddDrawingRows(WizardContext& ctx) {
  const ComponentTable& table = ctx.ComponentTable;
  for (std::size_t i = 0; i < table.DrawingUids.size(); ++i) {
    ctx.form.ListViewSel.AddRow(SelectedDrawingRow(ctx, table.DrawingUids[i], table.DrawingNewPaths[i]));
  }
}

}  // namespace velmora
