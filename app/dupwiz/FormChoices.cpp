/*
 * Carries out the user's choices on the opened form by clicking, typing and ticking its controls,
 * one group of controls after another. A group left at its default is not touched, so the form
 * keeps what it already shows. Each action is handed the option that asked for it. Within a group
 * the mode or box comes before the text that belongs to it, and saving comes after all groups,
 * since it has to see the finished settings.
 */
#include "FormChoices.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "UserActions.h"
#include "form/WizardForm.h"
#include "startup/ParameterFile.h"
#include "startup/ParameterFormat.h"
#include "structure/FilterText.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {
namespace {

constexpr std::string_view kNeedsNewDirectory = "the copies go into the original directories; give --new-dir DIR";
constexpr std::string_view kLocalCheckOutOff =
    "local check-out is off in this installation (the PDM option OK_LOCAL_CHECKOUT_MODE is not 1)";

// Copy::Keep matches neither test, which leaves the mode as it is.
void ApplyCopyMode(const FormChoices& choices, WizardForm& form) {
  if (choices.copy == FormChoices::Copy::Complete) ClickControl(form.CopyComplete, "--complete");
  if (choices.copy == FormChoices::Copy::SelectedOnly) ClickControl(form.CopySelected, "--selected-only");
}

void ApplyNaming(const FormChoices& choices, WizardForm& form) {
  switch (choices.naming) {
    case FormChoices::Naming::Keep: break;
    // Suffix and prefix share one text box. Which of the two the text serves depends on the mode,
    // so the mode is clicked first.
    case FormChoices::Naming::Suffix:
      ClickControl(form.Suffix, "--suffix");
      TypeText(form.SuffixPrefix, choices.affix, "--suffix");
      break;
    case FormChoices::Naming::Prefix:
      ClickControl(form.Prefix, "--prefix");
      TypeText(form.SuffixPrefix, choices.affix, "--prefix");
      break;
    case FormChoices::Naming::Replace:
      ClickControl(form.replace, "--replace");
      TypeText(form.ReplaceText, choices.replaceText, "--replace");
      TypeText(form.ReplaceWithText, choices.replaceWithText, "--with");
      break;
  }
}

void ApplyLocation(const FormChoices& choices, WizardForm& form) {
  if (choices.location == FormChoices::Location::OriginalDir) ClickControl(form.OriginalDir, "--original-dir");
  if (choices.location == FormChoices::Location::NewDir) {
    ClickControl(form.NewDir, "--new-dir");
    TypeText(form.NewDirectory, choices.newDirectory, "--new-dir");
  }
  // This follows the choice of location because the box depends on it: kNeedsNewDirectory goes
  // along as the reason in case the box cannot be set. An unset optional means the box was not
  // asked for, while false asks to clear it.
  if (choices.keepStructure) {
    TickBox(form.Flat_Structure, *choices.keepStructure,
            *choices.keepStructure ? "--keep-structure" : "--no-keep-structure", kNeedsNewDirectory);
  }
}

// One line of the box per pattern, empty ones included: two empty patterns
// are one CR LF.
std::string JoinLines(const std::vector<std::string>& lines) { return fmt::format("{}", fmt::join(lines, "\r\n")); }

// The patterns go in as one text: "A*" and "B*" are typed as "A*", CR LF, "B*". That replaces the
// work of typing them line by line, and a single pattern carries no line break.
void ApplyPatterns(const FormChoices& choices, WizardForm& form) {
  switch (choices.patternMode) {
    case FormChoices::PatternMode::Keep: break;
    case FormChoices::PatternMode::RemoveLike:
      ClickControl(form.RemoveComponents, "--remove-like");
      TypeText(form.FilterEditBox, JoinLines(choices.patterns), "--remove-like");
      break;
    case FormChoices::PatternMode::KeepLike:
      ClickControl(form.KeepComponents, "--keep-like");
      TypeText(form.FilterEditBox, JoinLines(choices.patterns), "--keep-like");
      break;
    // Only the text is emptied; no mode is clicked, so the choice between removing and keeping
    // components stays as it was.
    case FormChoices::PatternMode::Clear: TypeText(form.FilterEditBox, "", "--no-patterns"); break;
  }
}

void ApplyDbFilter(const FormChoices& choices, WizardForm& form) {
  if (choices.dbFilter) {
    TickBox(form.DBFilterCkeckBox, true, "--db-filter");
    TypeText(form.DBFilterField, choices.dbFilter->field, "--db-filter");
    TypeText(form.DBFilterFieldValue, choices.dbFilter->value, "--db-filter");
  }
  if (choices.noDbFilter) TickBox(form.DBFilterCkeckBox, false, "--no-db-filter");
}

// Removals come before additions, so a field named in both lists is first double-clicked in
// FieldsToRead and then in DBFieldList. With the order turned round, the removal would come last.
void ApplyCarriedFields(const FormChoices& choices, WizardForm& form) {
  for (const std::string& field : choices.uncarry) {
    DoubleClickEntry(form.FieldsToRead, field, "--no-carry", form.Label1.Caption());
  }
  for (const std::string& field : choices.carry) {
    DoubleClickEntry(form.DBFieldList, field, "--carry", form.DBFieldLabel.Caption());
  }
}

void ApplyRegistration(const FormChoices& choices, WizardForm& form) {
  if (choices.useCheckedOut) {
    TickBox(form.UseCheckedOut, *choices.useCheckedOut,
            *choices.useCheckedOut ? "--use-checked-out" : "--no-use-checked-out", kLocalCheckOutOff);
  }
  // A plain bool can only ask for the tick; false leaves the box as it is. The tick comes before
  // the project name, whose hint "give --register too" shows that the project box depends on it.
  if (choices.registerCopies) TickBox(form.Register, true, "--register");
  if (choices.project) TypeText(form.ProjectBox, *choices.project, "--project", "give --register too");
  if (choices.openDocument)
    TickBox(form.OpenAsm, *choices.openDocument, *choices.openDocument ? "--open" : "--no-open");
}

// "Save Parameters" tells a failure in a message box only; the file itself
// shows whether the settings reached it.
void SaveParameters(WizardContext& ctx) {
  ClickControl(ctx.form.SaveParameters, "--save-parameters");
  const std::string path = ParameterFilePath(ctx);
  // Every line of the text ends with CR LF: the split's last entry is empty.
  std::vector<std::string> expected = SplitFilterText(FormatParameterFile(ctx.Settings));
  // The check for an empty list guards pop_back(), which must not be called on one.
  if (!expected.empty()) expected.pop_back();
  bool saved = false;
  try {
    // FileExists comes first, so a missing file counts as not saved without being read; a
    // FileError ends the same way. The comparison covers all lines in order, so a file left by an
    // earlier save passes only if it already holds exactly the current settings.
    saved = ctx.services.files.FileExists(path) && ctx.services.files.ReadTextLines(path) == expected;
  } catch (const FileError&) {
    saved = false;
  }
  if (!saved) throw FormChoiceError(fmt::format("--save-parameters: the parameters were not saved to {}", path));
}

}  // namespace

// SaveParameters has to stay last: it compares the file with ctx.Settings, and a choice applied
// after it would be missing from the saved file. An exception from an earlier step skips the save
// as well.
void ApplyFormChoices(const FormChoices& choices, WizardContext& ctx) {
  WizardForm& form = ctx.form;
  ApplyCopyMode(choices, form);
  ApplyNaming(choices, form);
  ApplyLocation(choices, form);
  ApplyPatterns(choices, form);
  ApplyDbFilter(choices, form);
  ApplyCarriedFields(choices, form);
  ApplyRegistration(choices, form);
  if (choices.saveParameters) SaveParameters(ctx);
}

}  // namespace velmora::dupwiz
