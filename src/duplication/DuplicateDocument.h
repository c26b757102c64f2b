#pragma once

namespace velmora {

struct WizardContext;

// The "Duplicate Document" button (DupAssembly): the copy run with its
// reference replacement on the run's own connection; on failure the red
// message, the simulation-needed state, "Simulate Duplication" green and the
// "Reports" page in front; on success registration (when Register is
// ticked), the opening of the new top document (when OpenAsm is ticked) and
// the end of the wizard. ctx.Duplication says what was done.
void DupAssembly_Click(WizardContext& ctx);

}  // namespace velmora
