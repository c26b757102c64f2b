/*
 * Builds the dialog's controls, passes their changes on to the observers and switches the form
 * between idle and running. Each control reports to Dispatch, which tells the observers and then
 * calls the pulse while a run goes. Whether a simulation is valid is not stored apart: it is read
 * from the enabled state of DupAssembly. BeginRun and EndRun belong together, since the first
 * saves the enabled states that the second restores.
 */
#include "form/WizardForm.h"

#include <algorithm>

namespace velmora {

WizardForm::WizardForm() {
  LayOutDialog();
  LayOutOptionsPage();
  LayOutFilterPage();
  LayOutNameOptionsPage();
  LayOutDbOptionsPage();
  LayOutLocationPage();
  LayOutResultPages();

  // A control missing here would not be found by Find, would join no option group, would not be
  // observed and would stay enabled during a run.
  controls_ = {&AssemblyName,
               &MultiPage1,
               &MultiPage2,
               &NewStructureLabel,
               &AsmTree1,
               &FilterTitle,
               &ChildLabel,
               &ListViewRem,
               &ListViewCld,
               &PBar,
               &PBarText,
               &testcopy,
               &DupAssembly,
               &SaveParameters,
               &ExitForm,
               &AsmTree,
               &ImageList,
               &CopyLabel,
               &CopyComplete,
               &CopySelected,
               &RegistrationLabel,
               &OpenAsm,
               &Register,
               &SelProject,
               &ProjectBox,
               &Original,
               &UseCheckedOut,
               &RemoveComponents,
               &KeepComponents,
               &FilterEditBox,
               &DBFilterCkeckBox,
               &DBFilterList,
               &DBFilterField,
               &DBFilterFieldValue,
               &CreateNameLabel,
               &Prefix,
               &Suffix,
               &SuffixPrefix,
               &replace,
               &ReplaceText,
               &WithLabel,
               &ReplaceWithText,
               &DBFieldLabel,
               &DBFieldList,
               &Label1,
               &FieldsToRead,
               &LocationLabel,
               &OriginalDir,
               &NewDir,
               &SetDir,
               &Flat_Structure,
               &NewDirectory,
               &ListViewSel,
               &ErrorBox,
               &ListViewConflicts,
               &CancelRun};
  // Needs the finished layout, because the groups come from each button's page and group name. The
  // observers are attached last, so no observer hears of the layout itself.
  groups_ = OptionGroup::Build(controls_);
  for (Control* control : controls_) {
    control->SetObserver([this](const ControlChange& change) { Dispatch(change); });
  }
}

Control* WizardForm::Find(std::string_view name) const {
  auto it = std::find_if(controls_.begin(), controls_.end(), [name](Control* c) { return c->Name() == name; });
  return it == controls_.end() ? nullptr : *it;
}

int WizardForm::AddObserver(ChangeObserver observer) {
  observers_.emplace_back(nextObserverId_, std::move(observer));
  return nextObserverId_++;
}

void WizardForm::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void WizardForm::Dispatch(const ControlChange& change) const {
  // A copy, so that an observer may add or remove observers while it runs.
  auto observers = observers_;
  for (const auto& [id, observer] : observers) observer(change);
  Pulse();
}

void WizardForm::SetGroupReportOrder(GroupReportOrder order) {
  for (auto& group : groups_) group->SetReportOrder(order);
}

void WizardForm::Show() {
  if (shown_ || closed_) return;
  shown_ = true;
  Dispatch(ControlChange{nullptr, Aspect::FormShown, 0});
}

void WizardForm::Close() {
  // Closing is final: Show does nothing once closed_ is set.
  if (closed_) return;
  shown_ = false;
  closed_ = true;
  Dispatch(ControlChange{nullptr, Aspect::FormClosed, 0});
}

FormState WizardForm::State() const {
  // BeginRun disables DupAssembly too, so this says SimulationNeeded during a run, until EndRun
  // restores the button.
  return DupAssembly.Enabled() ? FormState::SimulationValid : FormState::SimulationNeeded;
}

void WizardForm::InvalidateSimulation() {
  DupAssembly.SetEnabled(false);
  DupAssembly.SetBackColour(colours::Red);
  testcopy.SetBackColour(colours::Green);
}

void WizardForm::ShowRunFailure(std::string_view message) {
  ErrorBox.SetText("Duplcation error  :\r\n" + std::string(message));
  ErrorBox.SetForeColour(colours::Red);
  InvalidateSimulation();
  testcopy.SetBackColour(colours::Green);
  // Page 1 is "Reports", the second page LayOutDialog adds.
  MultiPage2.SetValue(1);
}

void WizardForm::BeginRun(RunKind kind) {
  // A second call would save the disabled states as the ones to restore.
  if (running_) return;
  enabledBeforeRun_.clear();
  for (Control* control : controls_) {
    if (control == &CancelRun) continue;
    enabledBeforeRun_.emplace_back(control, control->Enabled());
    control->SetEnabled(false);
  }
  if (kind == RunKind::Duplication) {
    CancelRun.SetEnabled(true);
    CancelRun.SetVisible(true);
  }
  // Running from here: the pulses start with the run's own changes.
  running_ = true;
  Dispatch(ControlChange{nullptr, Aspect::RunBegun, 0});
}

void WizardForm::EndRun() {
  if (!running_) return;
  running_ = false;
  CancelRun.SetVisible(false);
  // Overwrites any enabled state set during the run. With running_ already false, these changes do
  // not pulse.
  for (const auto& [control, enabled] : enabledBeforeRun_) control->SetEnabled(enabled);
  enabledBeforeRun_.clear();
  Dispatch(ControlChange{nullptr, Aspect::RunEnded, 0});
}

void WizardForm::SetProgress(int value, std::string caption) {
  // A value outside the bar's range throws here, before the caption changes.
  PBar.SetValue(value);
  PBarText.SetCaption(std::move(caption));
}

void WizardForm::AdvanceProgress(int value) {
  if (value < PBar.Max()) PBar.SetValue(value);
  Pulse();
}

void WizardForm::AdvanceProgress(std::size_t step, std::size_t steps) {
  // Step 1 of 3 gives 33.33, cut to 33. Step 4 of 4 gives 100, which is not below the maximum, so
  // the bar stays and only the pulse follows. With steps at 0 the result would be infinite or not
  // a number, and its cast to int undefined.
  AdvanceProgress(static_cast<int>(static_cast<double>(step) * (100.0 / static_cast<double>(steps))));
}

}  // namespace velmora
