#pragma once

namespace velmora {

struct WizardContext;

enum class StartupOutcome {
  FormOpened,      // the form is shown on the selected document
  Refused,         // no usable selection: the user was told to select a document
  CadUnreachable,  // the CAD application could not be reached: the user was told
};

// The entry sequence of the wizard: attach to the CAD application, set the
// context, open the PDM side, read the user and the selection, and either fill
// and show the form or refuse. Every message goes through the context's UI
// services. Failures the sequence does not handle itself (an unreadable
// message or parameter file) propagate as exceptions with a clear text.
StartupOutcome RunStartup(WizardContext& ctx);

}  // namespace velmora
