/*
 * Joins the dialog's control events to free functions called with the wizard context. The lambdas
 * hold a reference to that context, so a handler works on the settings and form as they stand when
 * the event fires. CancelRun sets its flag on the spot, and ListViewSel passes the details of the
 * edit along.
 */
#include "startup/HandlerWiring.h"

#include "duplication/DuplicateDocument.h"
#include "form/WizardForm.h"
#include "naming/NewStructureTree.h"
#include "naming/SimulationRun.h"
#include "startup/OptionHandlers.h"
#include "structure/FieldListHandlers.h"
#include "structure/FilterHandlers.h"
#include "wizard/WizardContext.h"

namespace velmora {

void WireHandlers(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  // One handler a line; the context outlives its form.
  form.CopyComplete.onChange = [&ctx] { CopyComplete_Change(ctx); };
  form.CopySelected.onChange = [&ctx] { CopySelected_Change(ctx); };
  form.RemoveComponents.onClick = [&ctx] { RemoveComponents_Click(ctx); };
  form.KeepComponents.onClick = [&ctx] { KeepComponents_Click(ctx); };
  // A change of naming mode can report two buttons; each handler takes its mode only while its own
  // button is selected, so the one being left cannot overwrite the new mode.
  form.Suffix.onChange = [&ctx] { Suffix_Change(ctx); };
  form.Prefix.onChange = [&ctx] { Prefix_Change(ctx); };
  form.replace.onChange = [&ctx] { replace_Change(ctx); };
  form.SuffixPrefix.onChange = [&ctx] { SuffixPrefix_Change(ctx); };
  form.ReplaceText.onChange = [&ctx] { ReplaceText_Change(ctx); };
  form.ReplaceWithText.onChange = [&ctx] { ReplaceWithText_Change(ctx); };
  form.OriginalDir.onChange = [&ctx] { OriginalDir_Change(ctx); };
  form.NewDir.onChange = [&ctx] { NewDir_Change(ctx); };
  form.NewDirectory.onChange = [&ctx] { NewDirectory_Change(ctx); };
  // SetDir_Click ends the chosen folder with "\" and writes it into NewDirectory;
  // NewDirectory_Change adds one only where it is lacking, so "D:\New\" stays as it is.
  form.SetDir.onClick = [&ctx] { SetDir_Click(ctx); };
  form.Flat_Structure.onChange = [&ctx] { Flat_Structure_Change(ctx); };
  form.OpenAsm.onChange = [&ctx] { OpenAsm_Change(ctx); };
  form.UseCheckedOut.onChange = [&ctx] { UseCheckedOut_Change(ctx); };
  form.Register.onChange = [&ctx] { Register_Change(ctx); };
  form.SaveParameters.onClick = [&ctx] { SaveParameters_Click(ctx); };
  form.ExitForm.onClick = [&ctx] { ExitForm_Click(ctx); };

  form.DBFieldList.onDblClick = [&ctx] { DBFieldList_DblClick(ctx); };
  form.FieldsToRead.onDblClick = [&ctx] { FieldsToRead_DblClick(ctx); };
  form.DBFilterCkeckBox.onChange = [&ctx] { DBFilterCkeckBox_Change(ctx); };
  form.DBFilterField.onChange = [&ctx] { DBFilterField_Change(ctx); };
  form.DBFilterFieldValue.onChange = [&ctx] { DBFilterFieldValue_Change(ctx); };
  form.DBFilterList.onDblClick = [&ctx] { DBFilterList_DblClick(ctx); };
  // Loading empties the filter patterns and puts their text in this box; without this handler the
  // saved patterns would not come back.
  form.FilterEditBox.onChange = [&ctx] { FilterEditBox_Change(ctx); };
  form.AsmTree1.onClick = [&ctx] { AsmTree1_Click(ctx); };
  form.testcopy.onClick = [&ctx] { testcopy_Click(ctx); };
  form.DupAssembly.onClick = [&ctx] { DupAssembly_Click(ctx); };
  form.CancelRun.onClick = [&ctx] { ctx.CancelAsked = true; };
  // The handler takes cancel before the text, the reverse of the event's order.
  form.ListViewSel.onAfterLabelEdit = [&ctx](std::size_t row, std::string& newText, bool& cancel) {
    ListViewSel_AfterLabelEdit(ctx, row, cancel, newText);
  };
}

}  // namespace velmora
