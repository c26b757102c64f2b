#pragma once

#include <string>
#include <string_view>

#include "form/ListView.h"

namespace velmora {

class OptionSource;
class WizardForm;
struct WizardContext;

// The document-type letter of a file name ("A", "P", "D" or "G"), which the
// icon keys of the lists and trees are made of.
std::string DocumentLetter(OptionSource& options, std::string_view fileName);

// The ListViewSel row of a named component: its new path, the unique ID as
// tag, the letter of its file name followed by "B", then ID, source
// directory, source file name and unique ID as sub-items.
ListRow SelectedComponentRow(WizardContext& ctx, const std::string& uid, const std::string& newPath);
// The ListViewSel row of a drawing: as a component row, with the icon "D"
// whatever its file name.
ListRow SelectedDrawingRow(WizardContext& ctx, const std::string& uid, const std::string& newPath);
// The registered path of the document of ListViewSel row k (from 1): its
// source directory and file name sub-items joined.
std::string SourcePathOfRow(const ListView& list, std::size_t k);
// A ListViewRem or ListViewCld row: ID, unique ID as tag, the letter alone,
// then directory and file name.
ListRow KeptOutRow(WizardContext& ctx, const std::string& uid);

// Removes every row of ListViewSel, ListViewRem and ListViewCld.
void ClearResultLists(WizardForm& form);
// One ListViewSel row for every element of KeptUids, then one ListViewRem row
// for every element of FilteredUids.
void AddComponentAndFilteredRows(WizardContext& ctx);
// One ListViewSel row for every element of DrawingUids.
void AddDrawingRows(WizardContext& ctx);

}  // namespace velmora
