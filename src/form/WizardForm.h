#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form/CheckBox.h"
#include "form/ComboBox.h"
#include "form/CommandButton.h"
#include "form/ImageList.h"
#include "form/Label.h"
#include "form/ListBox.h"
#include "form/ListView.h"
#include "form/OptionButton.h"
#include "form/OptionGroup.h"
#include "form/PageControl.h"
#include "form/ProgressBar.h"
#include "form/TextBox.h"
#include "form/TreeView.h"

namespace velmora {

enum class FormState { SimulationNeeded, SimulationValid };

// A duplication can be stopped between two documents; a simulation cannot.
enum class RunKind { Duplication, Simulation };

// The wizard's dialog, UserForm1: every control under its own name, laid out
// as the dialog shows it, with no toolkit behind it. A view builds its widgets
// from Controls() and mirrors changes through AddObserver; the handlers are
// wired to the controls' event slots elsewhere, in one place.
class WizardForm {
 public:
  static constexpr std::string_view Title = "Duplication Wizard";
  static constexpr double ClientWidth = 604.5;    // points
  static constexpr double ClientHeight = 450.75;  // points

  WizardForm();
  WizardForm(const WizardForm&) = delete;
  WizardForm& operator=(const WizardForm&) = delete;

  // Every control, in layout order: the dialog's own, then page by page.
  const std::vector<Control*>& Controls() const { return controls_; }
  // The control named exactly name, or null.
  Control* Find(std::string_view name) const;

  // Observers hear of every change of every control (and of Show/Close).
  int AddObserver(ChangeObserver observer);
  void RemoveObserver(int id);

  // The order in which the option groups report a change of selection.
  void SetGroupReportOrder(GroupReportOrder order);
  const std::vector<std::unique_ptr<OptionGroup>>& OptionGroups() const { return groups_; }

  void Show();
  void Close();
  bool IsShown() const { return shown_; }
  bool IsClosed() const { return closed_; }

  // Simulation needed while "Duplicate Document" is disabled; only a
  // successful simulation run enables it.
  FormState State() const;
  bool IsSimulationValid() const { return State() == FormState::SimulationValid; }
  // Back to the simulation-needed state: DupAssembly disabled on red, then
  // testcopy on green.
  void InvalidateSimulation();
  // A failed run: ErrorBox shows "Duplcation error  :", CR LF and message in
  // red, the simulation is needed again with testcopy on green, and the
  // "Reports" page is in front.
  void ShowRunFailure(std::string_view message);

  // A run goes: every control is disabled, so that no handler runs
  // meanwhile. A duplication also shows "Cancel", so that the only thing a
  // user can do is stop it. EndRun gives each control back the enabled state
  // it had and hides "Cancel".
  void BeginRun(RunKind kind = RunKind::Duplication);
  void EndRun();
  bool IsRunning() const { return running_; }

  // While a run goes, the pulse is called after each change of the form,
  // once every observer has heard of it: a window handles its events there
  // (at intervals of its own), so that it repaints while the run goes on.
  void SetRunPulse(std::function<void()> pulse) { runPulse_ = std::move(pulse); }
  // Calls the pulse while a run goes, as after a change.
  void Pulse() const {
    if (running_ && runPulse_) runPulse_();
  }

  // PBar to value and PBarText to caption.
  void SetProgress(int value, std::string caption);
  // PBar to value, only when value is below the bar's maximum. A run
  // advances it for each document, so that it pulses here even where the
  // bar keeps its value.
  void AdvanceProgress(int value);
  // AdvanceProgress with the whole part of step x (100 / steps), computed in
  // floating point; steps is above 0.
  void AdvanceProgress(std::size_t step, std::size_t steps);

  // Controls directly on the dialog.
  Label AssemblyName{"AssemblyName"};
  PageControl MultiPage1{"MultiPage1"};
  PageControl MultiPage2{"MultiPage2"};
  Label NewStructureLabel{"NewStructureLabel"};
  TreeView AsmTree1{"AsmTree1"};
  Label FilterTitle{"FilterTitle"};
  Label ChildLabel{"ChildLabel"};
  ListView ListViewRem{"ListViewRem"};
  ListView ListViewCld{"ListViewCld"};
  ProgressBar PBar{"PBar"};
  Label PBarText{"PBarText"};
  CommandButton testcopy{"testcopy"};
  CommandButton DupAssembly{"DupAssembly"};
  CommandButton SaveParameters{"SaveParameters"};
  CommandButton ExitForm{"ExitForm"};
  // Stops a duplication that runs; shown only then.
  CommandButton CancelRun{"CancelRun"};
  TreeView AsmTree{"AsmTree"};
  velmora::ImageList ImageList{"ImageList"};

  // Page "Options" of MultiPage1.
  Label CopyLabel{"CopyLabel"};
  OptionButton CopyComplete{"CopyComplete"};
  OptionButton CopySelected{"CopySelected"};
  Label RegistrationLabel{"RegistrationLabel"};
  CheckBox OpenAsm{"OpenAsm"};
  CheckBox Register{"Register"};
  Label SelProject{"SelProject"};
  ComboBox ProjectBox{"ProjectBox"};
  Label Original{"Original"};
  CheckBox UseCheckedOut{"UseCheckedOut"};

  // Page "Filter".
  OptionButton RemoveComponents{"RemoveComponents"};
  OptionButton KeepComponents{"KeepComponents"};
  TextBox FilterEditBox{"FilterEditBox"};
  CheckBox DBFilterCkeckBox{"DBFilterCkeckBox"};
  ListBox DBFilterList{"DBFilterList"};
  TextBox DBFilterField{"DBFilterField"};
  TextBox DBFilterFieldValue{"DBFilterFieldValue"};

  // Page " Name Options  ".
  Label CreateNameLabel{"CreateNameLabel"};
  OptionButton Prefix{"Prefix"};
  OptionButton Suffix{"Suffix"};
  TextBox SuffixPrefix{"SuffixPrefix"};
  OptionButton replace{"replace"};
  TextBox ReplaceText{"ReplaceText"};
  Label WithLabel{"WithLabel"};
  TextBox ReplaceWithText{"ReplaceWithText"};

  // Page "DB Options".
  Label DBFieldLabel{"DBFieldLabel"};
  ListBox DBFieldList{"DBFieldList"};
  Label Label1{"Label1"};
  ListBox FieldsToRead{"FieldsToRead"};

  // Page "Location".
  Label LocationLabel{"LocationLabel"};
  OptionButton OriginalDir{"OriginalDir"};
  OptionButton NewDir{"NewDir"};
  CommandButton SetDir{"SetDir"};
  CheckBox Flat_Structure{"Flat_Structure"};
  TextBox NewDirectory{"NewDirectory"};

  // Pages of MultiPage2.
  ListView ListViewSel{"ListViewSel"};
  // Every row of the last simulation whose checks failed, beside the report box.
  ListView ListViewConflicts{"ListViewConflicts"};
  TextBox ErrorBox{"ErrorBox"};

 private:
  void LayOutDialog();
  void LayOutOptionsPage();
  void LayOutFilterPage();
  void LayOutNameOptionsPage();
  void LayOutDbOptionsPage();
  void LayOutLocationPage();
  void LayOutResultPages();
  void Dispatch(const ControlChange& change) const;

  std::vector<Control*> controls_;
  std::vector<std::unique_ptr<OptionGroup>> groups_;
  std::vector<std::pair<int, ChangeObserver>> observers_;
  int nextObserverId_ = 1;
  bool shown_ = false;
  bool closed_ = false;
  bool running_ = false;
  std::vector<std::pair<Control*, bool>> enabledBeforeRun_;
  std::function<void()> runPulse_;
};

}  // namespace velmora
