// The dialog's layout: names, captions, default texts, tool tips, groups,
// places, fonts and colours of every control.
#include <initializer_list>

#include "form/ImageList.h"
#include "form/WizardForm.h"

namespace velmora {

namespace {

constexpr Colour PageTabColour{192, 192, 255};
constexpr Colour TitleColour{0, 64, 64};
constexpr Colour ProgressTextColour{0, 128, 0};

// In a window larger than laid out, the plan list and the tree share the
// extra width; the extra height goes two parts to them and one to the lists
// below. The buttons keep to the lower right corner, the option pages stay
// as they are.
constexpr double kUpper = 2.0 / 3.0;
// The remainder of kUpper, so that both rows together take up exactly the extra height. With 30
// points more, the plan list and the tree grow by 20, and the lists below move down 20 and grow by
// 10.
constexpr double kLower = 1.0 - kUpper;
// With 20 points more width, the left part grows by 10, and the right part moves 10 to the right
// and grows by 10.
constexpr double kHalf = 0.5;

FontSpec Tahoma(double size = 7.8, bool bold = false) { return {"Tahoma", size, bold}; }
FontSpec SansSerif(double size, bool bold) { return {"Microsoft Sans Serif", size, bold}; }

// Sets the caption even when none is given, so a caption set before this call is lost.
void Put(Control& control, Geometry place, const std::string& caption = {}) {
  control.SetPlace(place);
  control.SetCaption(caption);
}

// The page is an index from 0 in the order of the AddPage calls in LayOutDialog. For an option
// button the page is also part of its group's key, so moving a button to another page takes it out
// of its group.
void PutOnPage(Control& control, const char* pageControl, std::size_t page, Geometry place,
               const std::string& caption = {}) {
  Put(control, place, caption);
  control.SetPage(PagePlace{pageControl, page});
}

void SectionLabel(Label& label, std::size_t page, Geometry place, const std::string& caption) {
  PutOnPage(label, "MultiPage1", page, place, caption);
  label.SetFont(SansSerif(9, true));
  label.SetForeColour(colours::SectionGrey);
}

// Only records the group's name; the buttons are joined when the constructor calls
// OptionGroup::Build after all the layout methods.
void Option(OptionButton& button, std::size_t page, Geometry place, const std::string& caption,
            const std::string& group) {
  PutOnPage(button, "MultiPage1", page, place, caption);
  button.SetGroupName(group);
}

void ScrolledList(ListBox& list, std::size_t page, Geometry place, const std::string& toolTip) {
  PutOnPage(list, "MultiPage1", page, place);
  list.SetToolTip(toolTip);
}

}  // namespace

void WizardForm::LayOutDialog() {
  Put(AssemblyName, {6, 0, 186, 18}, "Document Name");
  AssemblyName.SetFont(SansSerif(10.8, true));
  AssemblyName.SetForeColour(colours::Red);

  Put(MultiPage1, {6, 24, 378, 84});
  MultiPage1.SetBackColour(PageTabColour);
  // The order of these calls fixes the indexes the page methods below pass as plain numbers:
  // Options 0, Filter 1, FNOptions 2, DBOptions 3, Location 4. A page put in between would shift
  // the controls of those after it.
  MultiPage1.AddPage("Options", "Options");
  MultiPage1.AddPage("Filter", "Filter");
  MultiPage1.AddPage("FNOptions", " Name Options  ");
  MultiPage1.AddPage("DBOptions", "DB Options");
  MultiPage1.AddPage("Location", "Location");
  Put(MultiPage2, {0, 108, 384, 234});
  MultiPage2.SetGrowth({0, 0, kHalf, kUpper});
  // ShowRunFailure brings "Reports" to the front by its index 1, so these two must keep their
  // order.
  MultiPage2.AddPage("Components", "Components");
  MultiPage2.AddPage("Reports", "Reports");

  Put(NewStructureLabel, {384, 0, 144, 24}, "New document structure");
  NewStructureLabel.SetFont(SansSerif(12, true));
  NewStructureLabel.SetForeColour(TitleColour);
  NewStructureLabel.SetGrowth({kHalf, 0, 0, 0});
  Put(AsmTree1, {384, 24, 210, 318});
  // The tree and MultiPage2 both end at 342 (24 + 318 and 108 + 234) and grow by the same share,
  // so their lower edges stay level.
  AsmTree1.SetGrowth({kHalf, 0, kHalf, kUpper});
  AsmTree1.SetToolTip(std::string(IconLegend));

  Put(FilterTitle, {6, 348, 198, 12}, "Filter Active: Components not duplicated");
  FilterTitle.SetFont(SansSerif(9, true));
  FilterTitle.SetForeColour(colours::Red);
  FilterTitle.SetVisible(false);  // shown only while a filter pattern is entered
  // Moves down by as much as the list under it, so the title stays on top of that list.
  FilterTitle.SetGrowth({0, kUpper, 0, 0});
  Put(ChildLabel, {222, 348, 216, 12}, "Components added due to in context relations");
  ChildLabel.SetFont(SansSerif(9, true));
  ChildLabel.SetForeColour(colours::SectionGrey);
  ChildLabel.SetGrowth({kHalf, kUpper, 0, 0});

  Put(ListViewRem, {6, 360, 210, 66});
  ListViewRem.SetFont(Tahoma(7.5));
  ListViewRem.SetGrowth({0, kUpper, kHalf, kLower});
  Put(ListViewCld, {228, 360, 198, 66});
  // ListViewRem ends at 216 and this list starts at 228. The one grows by half the extra width and
  // the other moves by the same half, so the gap stays 12.
  ListViewCld.SetGrowth({kHalf, kUpper, kHalf, kLower});

  Put(PBar, {6, 432, 210, 12});
  // Moves by the whole extra height, since the rows above use up all of it (kUpper + kLower = 1).
  PBar.SetGrowth({0, 1, kHalf, 0});
  Put(PBarText, {222, 432, 168, 12});
  PBarText.SetGrowth({kHalf, 1, 0, 0});
  PBarText.SetFont(SansSerif(9, true));
  PBarText.SetForeColour(ProgressTextColour);

  Put(testcopy, {516, 348, 78, 18}, "Simulate Duplication");
  Put(DupAssembly, {516, 372, 78, 18}, "Duplicate Document");
  DupAssembly.SetEnabled(false);  // the dialog opens needing a simulation
  Put(SaveParameters, {516, 396, 78, 18}, "Save Parameters");
  Put(ExitForm, {516, 420, 78, 18}, "Exit");

  Put(AsmTree, {432, 348, 78, 96});
  AsmTree.SetVisible(false);  // kept for look-ups by name only
  // Lies over the lower part of AsmTree, which spans 348 to 444 in the same column; this works
  // because AsmTree is hidden.
  Put(CancelRun, {432, 420, 78, 18}, "Cancel");
  CancelRun.SetVisible(false);  // while a duplication runs only
  // Moving by the full extra width and height without growing keeps the buttons in the lower right
  // corner.
  for (Control* button :
       std::initializer_list<Control*>{&testcopy, &DupAssembly, &SaveParameters, &ExitForm, &AsmTree, &CancelRun})
    button->SetGrowth({1, 1, 0, 0});
}

void WizardForm::LayOutOptionsPage() {
  SectionLabel(CopyLabel, 0, {0, 0, 90, 12}, "Copy");
  Option(CopyComplete, 0, {0, 12, 102, 14}, "Complete Document", "copy");
  // "copy" and "Copy" make one group, because Build turns names into upper case: both buttons get
  // the key MultiPage1, 0, COPY.
  Option(CopySelected, 0, {0, 24, 108, 14}, "Selected Components", "Copy");

  SectionLabel(RegistrationLabel, 0, {108, 0, 90, 12}, "Registration");
  PutOnPage(OpenAsm, "MultiPage1", 0, {108, 12, 88.2, 14}, "Open Document");
  PutOnPage(Register, "MultiPage1", 0, {108, 24, 103.8, 14}, "Register in Velmora");
  SectionLabel(SelProject, 0, {108, 42, 66, 12}, "Select Project");
  SelProject.SetVisible(false);  // until Register is ticked
  PutOnPage(ProjectBox, "MultiPage1", 0, {108, 54, 96, 18});
  ProjectBox.SetFont(Tahoma(9));
  ProjectBox.SetStyle(true, true, true);
  ProjectBox.SetEnabled(false);  // until Register is ticked

  SectionLabel(Original, 0, {210, 0, 90, 12}, "Original");
  PutOnPage(UseCheckedOut, "MultiPage1", 0, {210, 12, 109.8, 14}, "Use current state file");
}

void WizardForm::LayOutFilterPage() {
  // The same group name as on the Options page, but with page index 1 in the key, so these two
  // form a group of their own and leave the copy choice alone.
  Option(RemoveComponents, 1, {6, 0, 102, 14}, "Remove components like", "copy");
  Option(KeepComponents, 1, {6, 12, 108, 14}, "Keep components like", "Copy");

  PutOnPage(FilterEditBox, "MultiPage1", 1, {6, 30, 114, 49.2});
  FilterEditBox.SetFont(SansSerif(9, false));
  // Takes several lines, with Enter starting a new one. Without word wrap, a long expression is
  // not broken over two lines on the screen.
  FilterEditBox.SetLines(true, true, false, ScrollBars::None);
  FilterEditBox.SetToolTip("Expressions like \"^AB\" all ID's that start with \"AB\"");

  PutOnPage(DBFilterCkeckBox, "MultiPage1", 1, {138, 0, 111, 14}, "Filter on database value");
  DBFilterCkeckBox.SetFont(Tahoma(9));
  ScrolledList(DBFilterList, 1, {138, 18, 96, 24}, "Double click  to set filter field ");
  PutOnPage(DBFilterField, "MultiPage1", 1, {138, 44, 96, 16});
  PutOnPage(DBFilterFieldValue, "MultiPage1", 1, {138, 62, 96, 16});
}

void WizardForm::LayOutNameOptionsPage() {
  SectionLabel(CreateNameLabel, 2, {6, 0, 108, 12}, "Create Names with");
  Option(Prefix, 2, {6, 12, 39.6, 14}, "Prefix", "PrefixSuffix");
  Prefix.SetFont(SansSerif(9, false));
  Option(Suffix, 2, {6, 24, 39, 14}, "Suffix", "PrefixSuffix");
  PutOnPage(SuffixPrefix, "MultiPage1", 2, {72, 18, 78, 16});
  // The text the field opens with. It is set before the constructor attaches the observers, so a
  // view has to read it from the control.
  SuffixPrefix.SetText("_rev1");
  SuffixPrefix.SetFont(SansSerif(9, true));

  // The third button of the PrefixSuffix group, although it stands apart from the other two:
  // selecting it deselects Prefix or Suffix.
  Option(replace, 2, {6, 42, 59.2, 14}, "Replace", "PrefixSuffix");
  PutOnPage(ReplaceText, "MultiPage1", 2, {72, 42, 78, 16});
  ReplaceText.SetFont(Tahoma(7.8, true));
  PutOnPage(WithLabel, "MultiPage1", 2, {18, 66, 42, 12}, "with");
  WithLabel.SetAlign(TextAlign::Centre);
  PutOnPage(ReplaceWithText, "MultiPage1", 2, {72, 60, 78, 16});
  ReplaceWithText.SetFont(Tahoma(7.8, true));
}

void WizardForm::LayOutDbOptionsPage() {
  SectionLabel(DBFieldLabel, 3, {0, 0, 78, 12}, "Database fields");
  ScrolledList(DBFieldList, 3, {0, 12, 84, 63.1}, "Double click  to add the field to the list");
  SectionLabel(Label1, 3, {96, 0, 90, 12}, "DB fields to import");
  ScrolledList(FieldsToRead, 3, {96, 12, 84, 64.2}, "Double click  to remove the field from the list");
}

void WizardForm::LayOutLocationPage() {
  SectionLabel(LocationLabel, 4, {6, 0, 126, 12}, "Location of new document");
  Option(OriginalDir, 4, {6, 12, 129.7, 14}, "Create in original directory", "NewDir");
  // "Newdir" and "NewDir" differ only in letter case, so the two directory choices exclude each
  // other.
  Option(NewDir, 4, {6, 24, 128.2, 15}, "Create in a new directory", "Newdir");
  PutOnPage(SetDir, "MultiPage1", 4, {6, 40, 66, 18}, "Set Directory");
  PutOnPage(Flat_Structure, "MultiPage1", 4, {78, 42, 136.8, 12}, "Create original directory structure");
  PutOnPage(NewDirectory, "MultiPage1", 4, {6, 60, 204, 16});
}

void WizardForm::LayOutResultPages() {
  PutOnPage(ListViewSel, "MultiPage2", 0, {0, 0, 379.5, 216});
  // Takes all the extra room of its page, which itself grows only by the share given to
  // MultiPage2.
  ListViewSel.SetGrowth({0, 0, 1, 1});
  ListViewSel.SetFont({"Arial", 7.5, false});
  ListViewSel.SetLabelEdit(true);
  // The report box leaves the lower third of its page to the conflicts list.
  PutOnPage(ErrorBox, "MultiPage2", 1, {0, 2, 384, 141.6});
  ErrorBox.SetGrowth({0, 0, 1, kHalf});
  PutOnPage(ListViewConflicts, "MultiPage2", 1, {0, 146, 379.5, 70});
  ListViewConflicts.SetFont({"Arial", 7.5, false});
  // Box and list share the page's extra height equally, and the list moves down by what the box
  // gains. The box ends at 143.6 and the list starts at 146, so the gap of 2.4 stays as it is.
  ListViewConflicts.SetGrowth({0, kHalf, 1, kHalf});
  for (const char* column : {"Row", "NEW FILE_NAME", "Conflict"}) ListViewConflicts.AddColumn(column);
  ErrorBox.SetFont(Tahoma(9, true));
  // The colour for ordinary reports at the start; ShowRunFailure turns the text red.
  ErrorBox.SetForeColour(colours::Black);
  ErrorBox.SetLines(true, true, true, ScrollBars::Both);
}

}  // namespace velmora
