/*
 * Pins down what a newly built WizardForm looks like before anyone touches it. A table lists the
 * controls in order with their kind, text and page, and the first test compares it with Controls()
 * position by position. The other tests cover what that table leaves out: tab captions, tool tips,
 * option groups, fonts, colours, places, starting states and the image keys. Several of them walk
 * over Controls() too, so a control added to the form is held to their general rules without being
 * named there. The expected values are exact, down to blanks and letter case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "form/WizardForm.h"

namespace velmora {
namespace {

// The caption of captioned controls, the text of input boxes.
std::string ShownText(const Control& control) {
  // The casts rely on Kind() naming the real class of the control. A control that reported TextBox
  // without being one would make the cast invalid.
  if (control.Kind() == ControlKind::TextBox) return static_cast<const TextBox&>(control).Text();
  if (control.Kind() == ControlKind::ComboBox) return static_cast<const ComboBox&>(control).Text();
  return control.Caption();
}

// One line of the expected layout. The strings are literals, so the pointers stay good for the
// whole run, and they are compared by content because the control's side is a std::string.
struct Expected {
  const char* name;
  ControlKind kind;
  const char* text;
  const char* page;  // "" for the dialog itself, else "MultiPage1/0" ...
};

// The order of the entries is part of the expectation: entry i is compared with Controls()[i]. A
// control added in the middle of the form needs its entry at the same position, or every later
// comparison shifts by one. CancelRun stands last although it belongs to the dialog itself, like
// the entries at the top.
const std::vector<Expected>& Layout() {
  using K = ControlKind;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Expected> layout = {
      {"AssemblyName", K::Label, "Document Name", ""},
      {"MultiPage1", K::PageControl, "", ""},
      {"MultiPage2", K::PageControl, "", ""},
      {"NewStructureLabel", K::Label, "New document structure", ""},
      {"AsmTree1", K::TreeView, "", ""},
      {"FilterTitle", K::Label, "Filter Active: Components not duplicated", ""},
      {"ChildLabel", K::Label, "Components added due to in context relations", ""},
      {"ListViewRem", K::ListView, "", ""},
      {"ListViewCld", K::ListView, "", ""},
      {"PBar", K::ProgressBar, "", ""},
      {"PBarText", K::Label, "", ""},
      {"testcopy", K::CommandButton, "Simulate Duplication", ""},
      {"DupAssembly", K::CommandButton, "Duplicate Document", ""},
      {"SaveParameters", K::CommandButton, "Save Parameters", ""},
      {"ExitForm", K::CommandButton, "Exit", ""},
      {"AsmTree", K::TreeView, "", ""},
      {"ImageList", K::ImageList, "", ""},
      {"CopyLabel", K::Label, "Copy", "MultiPage1/0"},
      {"CopyComplete", K::OptionButton, "Complete Document", "MultiPage1/0"},
      {"CopySelected", K::OptionButton, "Selected Components", "MultiPage1/0"},
      {"RegistrationLabel", K::Label, "Registration", "MultiPage1/0"},
      {"OpenAsm", K::CheckBox, "Open Document", "MultiPage1/0"},
      {"Register", K::CheckBox, "Register in Velmora", "MultiPage1/0"},
      {"SelProject", K::Label, "Select Project", "MultiPage1/0"},
      {"ProjectBox", K::ComboBox, "", "MultiPage1/0"},
      {"Original", K::Label, "Original", "MultiPage1/0"},
      {"UseCheckedOut", K::CheckBox, "Use current state file", "MultiPage1/0"},
      {"RemoveComponents", K::OptionButton, "Remove components like", "MultiPage1/1"},
      {"KeepComponents", K::OptionButton, "Keep components like", "MultiPage1/1"},
      {"FilterEditBox", K::TextBox, "", "MultiPage1/1"},
      {"DBFilterCkeckBox", K::CheckBox, "Filter on database value", "MultiPage1/1"},
      {"DBFilterList", K::ListBox, "", "MultiPage1/1"},
      {"DBFilterField", K::TextBox, "", "MultiPage1/1"},
      {"DBFilterFieldValue", K::TextBox, "", "MultiPage1/1"},
      {"CreateNameLabel", K::Label, "Create Names with", "MultiPage1/2"},
      {"Prefix", K::OptionButton, "Prefix", "MultiPage1/2"},
      {"Suffix", K::OptionButton, "Suffix", "MultiPage1/2"},
      {"SuffixPrefix", K::TextBox, "_rev1", "MultiPage1/2"},
      {"replace", K::OptionButton, "Replace", "MultiPage1/2"},
      {"ReplaceText", K::TextBox, "", "MultiPage1/2"},
      {"WithLabel", K::Label, "with", "MultiPage1/2"},
      {"ReplaceWithText", K::TextBox, "", "MultiPage1/2"},
      {"DBFieldLabel", K::Label, "Database fields", "MultiPage1/3"},
      {"DBFieldList", K::ListBox, "", "MultiPage1/3"},
      {"Label1", K::Label, "DB fields to import", "MultiPage1/3"},
      {"FieldsToRead", K::ListBox, "", "MultiPage1/3"},
      {"LocationLabel", K::Label, "Location of new document", "MultiPage1/4"},
      {"OriginalDir", K::OptionButton, "Create in original directory", "MultiPage1/4"},
      {"NewDir", K::OptionButton, "Create in a new directory", "MultiPage1/4"},
      {"SetDir", K::CommandButton, "Set Directory", "MultiPage1/4"},
      {"Flat_Structure", K::CheckBox, "Create original directory structure", "MultiPage1/4"},
      {"NewDirectory", K::TextBox, "", "MultiPage1/4"},
      {"ListViewSel", K::ListView, "", "MultiPage2/0"},
      {"ErrorBox", K::TextBox, "", "MultiPage2/1"},
      {"ListViewConflicts", K::ListView, "", "MultiPage2/1"},
      {"CancelRun", K::CommandButton, "Cancel", ""},
  };
  return layout;
}

TEST(WizardLayout, EveryControlHasItsNameKindTextAndPageInLayoutOrder) {
  WizardForm form;
  const auto& layout = Layout();
  // ASSERT rather than EXPECT, because the loop indexes Controls() by the table's size and would
  // run past the end if the form had fewer controls.
  ASSERT_EQ(form.Controls().size(), layout.size());
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const Expected& e = layout[i];
    const Control& control = *form.Controls()[i];
    EXPECT_EQ(control.Name(), e.name);
    // Compares addresses, so Find must give the very control in the list and not merely one of the
    // same name. Two controls sharing a name would fail here for at least one of them.
    EXPECT_EQ(form.Find(e.name), &control) << e.name;
    EXPECT_EQ(control.Kind(), e.kind) << e.name;
    EXPECT_EQ(ShownText(control), e.text) << e.name;
    const auto& page = control.Page();
    // Joins the page control's name and the page number as in the table: FilterEditBox on the
    // second page of MultiPage1 gives "MultiPage1/1". A control without a page gives an empty
    // text, and the page is tested before it is read.
    EXPECT_EQ(page ? page->control + "/" + std::to_string(page->index) : "", e.page) << e.name;
  }
  EXPECT_EQ(form.Find("listviewsel"), nullptr);  // names are exact
}

TEST(WizardLayout, TabCaptionsKeepTheirBlanks) {
  WizardForm form;
  // Reduces the pages to pairs of name and caption in tab order, so one comparison covers number,
  // order and both texts. For FNOptions the two differ: its caption has one blank in front and two
  // behind.
  auto tabs = [](const PageControl& pages) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& page : pages.Pages()) out.emplace_back(page.name, page.caption);
    return out;
  };
  using Tabs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(tabs(form.MultiPage1), (Tabs{{"Options", "Options"},
                                         {"Filter", "Filter"},
                                         {"FNOptions", " Name Options  "},
                                         {"DBOptions", "DB Options"},
                                         {"Location", "Location"}}));
  EXPECT_EQ(tabs(form.MultiPage2), (Tabs{{"Components", "Components"}, {"Reports", "Reports"}}));
  EXPECT_EQ(form.MultiPage1.Value(), 0u);
  // Pages count from 0, so the third tab is 2. The image list further down counts from 1.
  EXPECT_EQ(form.MultiPage1.PageIndex("FNOptions"), 2);
}

TEST(WizardLayout, ToolTipsAndGroupNamesAreExact) {
  WizardForm form;
  const std::vector<std::pair<std::string, std::string>> toolTips = {
      {"FilterEditBox", "Expressions like \"^AB\" all ID's that start with \"AB\""},
      {"DBFilterList", "Double click  to set filter field "},
      {"DBFieldList", "Double click  to add the field to the list"},
      {"FieldsToRead", "Double click  to remove the field from the list"},
      {"AsmTree1",
       "Blue: duplicated under its new name.\nRed: a parent to add: it contains a duplicated component but is "
       "not duplicated itself.\nYellow or grey: kept, not duplicated."},
  };
  for (const Control* control : form.Controls()) {
    // Stays empty for a control that is not in the list above, so the loop also proves that no
    // other control has a tool tip. A tip added to the form needs an entry here.
    std::string expected;
    for (const auto& [name, tip] : toolTips) {
      if (name == control->Name()) expected = tip;
    }
    EXPECT_EQ(control->ToolTip(), expected) << control->Name();
  }
  // Group names are compared with their letter case: CopyComplete has "copy" and CopySelected
  // "Copy", and the two directory buttons differ in the same way. Making the spelling uniform in
  // the form would fail this test.
  const std::vector<std::pair<const OptionButton*, std::string>> groups = {
      {&form.CopyComplete, "copy"},    {&form.CopySelected, "Copy"},   {&form.RemoveComponents, "copy"},
      {&form.KeepComponents, "Copy"},  {&form.Prefix, "PrefixSuffix"}, {&form.Suffix, "PrefixSuffix"},
      {&form.replace, "PrefixSuffix"}, {&form.OriginalDir, "NewDir"},  {&form.NewDir, "Newdir"},
  };
  for (const auto& [button, group] : groups) EXPECT_EQ(button->GroupName(), group) << button->Name();
}

TEST(WizardLayout, FontsAndColoursOfTheDistinctiveControls) {
  WizardForm form;
  // The control is held by pointer, so the cases read the live form and must not outlive it.
  struct Case {
    const Control* control;
    FontSpec font;
    Colour fore;
  };
  const Colour grey{64, 64, 64};
  const std::vector<Case> cases = {
      {&form.AssemblyName, {"Microsoft Sans Serif", 10.8, true}, {255, 0, 0}},
      {&form.NewStructureLabel, {"Microsoft Sans Serif", 12, true}, {0, 64, 64}},
      {&form.FilterTitle, {"Microsoft Sans Serif", 9, true}, {255, 0, 0}},
      {&form.ChildLabel, {"Microsoft Sans Serif", 9, true}, grey},
      {&form.PBarText, {"Microsoft Sans Serif", 9, true}, {0, 128, 0}},
      {&form.CopyLabel, {"Microsoft Sans Serif", 9, true}, grey},
      {&form.SelProject, {"Microsoft Sans Serif", 9, true}, grey},
      {&form.Label1, {"Microsoft Sans Serif", 9, true}, grey},
      {&form.testcopy, {"Tahoma", 7.8, false}, {0, 0, 0}},
      {&form.ProjectBox, {"Tahoma", 9, false}, {0, 0, 0}},
      {&form.Prefix, {"Microsoft Sans Serif", 9, false}, {0, 0, 0}},
      {&form.SuffixPrefix, {"Microsoft Sans Serif", 9, true}, {0, 0, 0}},
      {&form.ListViewSel, {"Arial", 7.5, false}, {0, 0, 0}},
      {&form.ListViewRem, {"Tahoma", 7.5, false}, {0, 0, 0}},
      {&form.ErrorBox, {"Tahoma", 9, true}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Compares name, size and weight in one go; the control's name is printed because the loop
    // gives no other hint of which case failed.
    EXPECT_EQ(c.control->Font(), c.font) << c.control->Name();
    EXPECT_EQ(c.control->ForeColour(), c.fore) << c.control->Name();
  }
  EXPECT_EQ(form.MultiPage1.BackColour(), (Colour{192, 192, 255}));
}

TEST(WizardLayout, PlacesFitTheirContainer) {
  WizardForm form;
  // Three places are checked to the exact value as samples; the loop below only asks whether each
  // control fits.
  EXPECT_EQ(form.AsmTree1.Place(), (Geometry{384, 24, 210, 318}));
  EXPECT_EQ(form.FilterEditBox.Place(), (Geometry{6, 30, 114, 49.2}));
  EXPECT_EQ(form.ListViewSel.Place(), (Geometry{0, 0, 379.5, 216}));
  for (const Control* control : form.Controls()) {
    // The image list is left out of the demands for a positive width and for fitting its
    // container.
    if (control->Kind() == ControlKind::ImageList) continue;
    const Geometry& g = control->Place();
    // A control that sits directly on the dialog is measured against the dialog's client area,
    // which is the starting assumption.
    double width = WizardForm::ClientWidth, height = WizardForm::ClientHeight;
    if (control->Page()) {
      // A control on a page is placed relative to its page control, so that control's size is the
      // limit instead. ListViewSel at 0, 0 with a width of 379.5 therefore needs MultiPage2 to be
      // at least 379.5 wide, wherever MultiPage2 itself stands. The name has to lead Find to a
      // control, since the result is used at once.
      const Geometry& pages = form.Find(control->Page()->control)->Place();
      width = pages.width;
      height = pages.height;
    }
    EXPECT_GT(g.width, 0) << control->Name();
    EXPECT_LE(g.left + g.width, width) << control->Name();
    EXPECT_LE(g.top + g.height, height) << control->Name();
  }
}

TEST(WizardLayout, StartingLookOfTheDialog) {
  WizardForm form;
  EXPECT_FALSE(form.AsmTree.Visible());
  EXPECT_FALSE(form.ImageList.Visible());
  EXPECT_FALSE(form.FilterTitle.Visible());
  EXPECT_FALSE(form.SelProject.Visible());
  // Disabled and editable are separate settings: the box accepts typed text in principle but
  // starts switched off.
  EXPECT_FALSE(form.ProjectBox.Enabled());
  EXPECT_TRUE(form.ProjectBox.Editable());
  // Of these two lists only ListViewSel lets its labels be edited; ListViewRem would refuse
  // EditLabel.
  EXPECT_TRUE(form.ListViewSel.LabelEdit());
  EXPECT_FALSE(form.ListViewRem.LabelEdit());
  EXPECT_TRUE(form.FilterEditBox.MultiLine());
  EXPECT_TRUE(form.FilterEditBox.EnterStartsNewLine());
  EXPECT_FALSE(form.FilterEditBox.WordWrap());
  EXPECT_EQ(form.ErrorBox.Scrolling(), ScrollBars::Both);
  EXPECT_EQ(form.WithLabel.Align(), TextAlign::Centre);
  // No option or check box may start chosen, so each option group begins without a selection. The
  // kind is tested first because the cast to the concrete class depends on it.
  for (const Control* control : form.Controls()) {
    if (control->Kind() == ControlKind::OptionButton) {
      EXPECT_FALSE(static_cast<const OptionButton*>(control)->Value()) << control->Name();
    }
    if (control->Kind() == ControlKind::CheckBox) {
      EXPECT_FALSE(static_cast<const CheckBox*>(control)->Value()) << control->Name();
    }
  }
}

TEST(WizardLayout, ImageListHoldsTheElevenKeysInOrder) {
  WizardForm form;
  std::vector<std::string> keys;
  for (const auto& image : form.ImageList.Images()) {
    // The keys are gathered in list order and compared as a whole afterwards, since IndexOf
    // answers with a position and a reordered list would change its answers.
    keys.push_back(image.key);
    EXPECT_EQ(image.height, 19);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"AB", "GB", "A", "PB", "P", "D", "PP", "DS", "AR", "DB", "PR"}));
  // Positions count from 1, which leaves 0 free to mean that a key is missing: "DB" is the tenth
  // key and gives 10.
  EXPECT_EQ(form.ImageList.IndexOf("DB"), 10u);
  for (const char* missing : {"G", "GR", "DR", ""}) EXPECT_EQ(form.ImageList.IndexOf(missing), 0u) << missing;
  // The mask colour belongs to the list as a whole, so it is checked once and not per image.
  EXPECT_EQ(form.ImageList.MaskColour(), (Colour{192, 192, 192}));
}

}  // namespace
}  // namespace velmora
