#include "startup/OptionHandlers.h"

#include <string>

#include "files/FileServices.h"
#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "startup/ParameterFile.h"
#include "wizard/WizardContext.h"

namespace velmora {
namespace {

constexpr const char* kChooserStart = "c:\\";
constexpr const char* kChooserTitle = "Select root directory for the new assembly";

// The group reports the change of both buttons; reading the selection, not
// the button that reported, makes the last report agree with the first.
void TakeCopyMode(WizardContext& ctx) {
  if (ctx.form.CopyComplete.Value()) {
    ctx.Settings.copyScope = CopyScope::CompleteStructure;
  } else if (ctx.form.CopySelected.Value()) {
    ctx.Settings.copyScope = CopyScope::SelectedComponents;
  }
  ctx.form.InvalidateSimulation();
}

void ShowReplaceTexts(WizardForm& form, bool visible) {
  form.ReplaceText.SetVisible(visible);
  form.ReplaceWithText.SetVisible(visible);
  form.WithLabel.SetVisible(visible);
}

void ShowNewDirectoryControls(WizardForm& form, bool visible) {
  form.NewDirectory.SetVisible(visible);
  form.SetDir.SetVisible(visible);
  form.Flat_Structure.SetVisible(visible);
}

// Naming mode: the mode of the button when it became selected; every change
// of the group invalidates.
void TakeNamingMode(WizardContext& ctx, const OptionButton& button, NamingMode mode) {
  if (button.Value()) {
    ctx.Settings.namingMode = mode;
    ShowReplaceTexts(ctx.form, mode == NamingMode::Replace);
  }
  ctx.form.InvalidateSimulation();
}

void TakeFilterMatch(WizardContext& ctx, const OptionButton& button, FilterMatch match) {
  if (button.Value()) ctx.Settings.filterMatch = match;
  ctx.form.InvalidateSimulation();
}

}  // namespace

void CopyComplete_Change(WizardContext& ctx) { TakeCopyMode(ctx); }
void CopySelected_Change(WizardContext& ctx) { TakeCopyMode(ctx); }

void RemoveComponents_Click(WizardContext& ctx) {
  TakeFilterMatch(ctx, ctx.form.RemoveComponents, FilterMatch::RemoveMatching);
}
void KeepComponents_Click(WizardContext& ctx) {
  TakeFilterMatch(ctx, ctx.form.KeepComponents, FilterMatch::KeepMatching);
}

void Suffix_Change(WizardContext& ctx) { TakeNamingMode(ctx, ctx.form.Suffix, NamingMode::Suffix); }
void Prefix_Change(WizardContext& ctx) { TakeNamingMode(ctx, ctx.form.Prefix, NamingMode::Prefix); }
void replace_Change(WizardContext& ctx) { TakeNamingMode(ctx, ctx.form.replace, NamingMode::Replace); }

void SuffixPrefix_Change(WizardContext& ctx) { ctx.Settings.affixText = ctx.form.SuffixPrefix.Text(); }

// An emptied replacement box keeps the last text: the user is about to type a
// new one.
void ReplaceText_Change(WizardContext& ctx) {
  if (!ctx.form.ReplaceText.Text().empty()) ctx.Settings.replaceText = ctx.form.ReplaceText.Text();
}

void ReplaceWithText_Change(WizardContext& ctx) {
  if (!ctx.form.ReplaceWithText.Text().empty()) ctx.Settings.replaceWithText = ctx.form.ReplaceWithText.Text();
}

void OriginalDir_Change(WizardContext& ctx) {
  if (ctx.form.OriginalDir.Value()) {
    ctx.Settings.targetDirectories = TargetDirectories::Original;
    ShowNewDirectoryControls(ctx.form, false);
  }
  // Also when the group switches to NewDir, whose own handler does not.
  ctx.form.InvalidateSimulation();
}

void NewDir_Change(WizardContext& ctx) {
  if (!ctx.form.NewDir.Value()) return;
  ctx.Settings.targetDirectories = TargetDirectories::NewRoot;
  ShowNewDirectoryControls(ctx.form, true);
}

void NewDirectory_Change(WizardContext& ctx) {
  std::string root = ctx.form.NewDirectory.Text();
  if (!root.empty() && root.back() != '\\') root += '\\';
  ctx.Settings.newRootDirectory = std::move(root);
  ctx.form.InvalidateSimulation();
}

void SetDir_Click(WizardContext& ctx) {
  ctx.Settings.newRootDirectory = ctx.services.ui.ChooseDirectory(kChooserStart, kChooserTitle);
  if (ctx.Settings.newRootDirectory.empty()) {
    // Cancelled: the copies go back to the source directories, while the
    // controls keep showing the last choice.
    ctx.Settings.targetDirectories = TargetDirectories::Original;
    return;
  }
  ctx.Settings.newRootDirectory += '\\';
  ctx.form.NewDirectory.SetText(ctx.Settings.newRootDirectory);
}

void Flat_Structure_Change(WizardContext& ctx) { ctx.Settings.keepDirectoryLevels = ctx.form.Flat_Structure.Value(); }

void OpenAsm_Change(WizardContext& ctx) { ctx.Settings.openAfterDuplication = ctx.form.OpenAsm.Value(); }

void UseCheckedOut_Change(WizardContext& ctx) {
  ctx.Settings.useLocalCheckedOut = ctx.form.UseCheckedOut.Value();
  ctx.form.InvalidateSimulation();
}

void Register_Change(WizardContext& ctx) {
  const bool ticked = ctx.form.Register.Value();
  ctx.form.ProjectBox.SetEnabled(ticked);
  ctx.form.SelProject.SetVisible(ticked);
}

void SaveParameters_Click(WizardContext& ctx) {
  try {
    SaveSettings(ctx);
  } catch (const FileError& error) {
    // The settings stay in memory; the user may fix the folder and save again.
    ctx.services.ui.MessageBox(error.what());
  }
}

void ExitForm_Click(WizardContext& ctx) {
  ctx.CadApplication.reset();
  ctx.form.Close();
}

}  // namespace velmora
