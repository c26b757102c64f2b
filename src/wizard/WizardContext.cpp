#include "wizard/WizardContext.h"

#include "form/WizardForm.h"
#include "pdm/CadApplication.h"

namespace velmora {

WizardContext::WizardContext(WizardServices& wizardServices)
    : services(wizardServices),
      channel(wizardServices.cadConnector, wizardServices.files),
      form_(std::make_unique<WizardForm>()),
      form(*form_) {}

WizardContext::~WizardContext() = default;

void InitContext(WizardContext& ctx) {
  ctx.UserName.clear();
  ctx.UsersDirectory.clear();
  // The installation decides the connection values; its defaults are the
  // data source "VELMORA" and the user "DBA", and there is no built-in password.
  ctx.connection = ctx.services.connection;
  ctx.SelectionList.clear();
  ctx.TopDocumentUid.clear();
  ctx.Settings = WizardSettings{};
  ctx.ProgressScale = 100;
  ctx.SimulationNeededColour = Colour{255, 111, 111};
  ctx.RunMessage.clear();
  ctx.RunSummary.clear();
  ctx.channel.SetShowCommandErrors(true);
}

}  // namespace velmora
