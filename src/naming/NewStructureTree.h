#pragma once

#include <cstddef>
#include <string>

namespace velmora {

class DatabaseConnection;
struct WizardContext;

// AsmTree1 is the new-structure tree: the structure tree in which every
// duplicated document shows its new file name. AsmTree keeps the names as
// read, so that both trees' node i stand for the same occurrence. Texts are
// compared without regard to case, image keys exactly.

// Root node of AsmTree1: the file name of ListViewSel row 1 (the new path of
// the top document) and the letter of that path followed by "B".
void ShowNewRootName(WizardContext& ctx);

// Marks every occurrence of fileName below the root as duplicated ("B") and
// its parent as duplicated when its old name is a source file name of the
// run, else as missing ("R"); each missing parent's old name and CR LF are
// appended to parentList. 1 when a missing parent was met, else 0.
int MarkParentsOfComponent(WizardContext& ctx, const std::string& fileName, std::string& parentList);

// After a successful simulation: every edge between a duplicated component
// and a duplicated parent shows both new names. Parents are read on the
// run's connection.
void UpdateNewStructureTree(WizardContext& ctx, DatabaseConnection& run);

// Every AsmTree1 node showing oldName with the "B" key of that name shows
// newName instead; the key stays.
void RenameInNewTree(WizardContext& ctx, const std::string& oldName, const std::string& newName);

// The user has edited the text of ListViewSel row `row` to newText: the tree
// follows a change of the file name, and so does every drawing planned with
// the component of that row that is named after it (its source file and its
// planned file carry the component's names, before the extension: the user
// has not renamed it), in its row and in the tree. The edit is never
// rejected and nothing else of the plan changes; the copy run reads the
// rows' texts as their targets.
void ListViewSel_AfterLabelEdit(WizardContext& ctx, std::size_t row, bool& cancel, std::string& newText);

}  // namespace velmora
