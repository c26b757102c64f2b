#pragma once

#include <memory>
#include <string>
#include <vector>

#include "form/ControlLayout.h"
#include "pdm/CommandChannel.h"
#include "pdm/ConnectionValues.h"
#include "pdm/FieldNames.h"
#include "pdm/PhysicalNames.h"
#include "wizard/ComponentTable.h"
#include "wizard/DuplicationReport.h"
#include "wizard/StructureUidList.h"
#include "wizard/WizardServices.h"
#include "wizard/WizardSettings.h"

namespace velmora {

class CadApplication;
class WizardForm;

// The one process-wide record of a wizard: created by the entry point, passed
// by reference to every operation, never rebuilt. Several contexts may live
// side by side (tests do that); nothing here is global.
struct WizardContext {
  explicit WizardContext(WizardServices& wizardServices);
  ~WizardContext();
  WizardContext(const WizardContext&) = delete;
  WizardContext& operator=(const WizardContext&) = delete;

  WizardServices& services;

  // The running CAD application, attached in the first step of the start.
  // The command channel keeps an application object of its own.
  std::unique_ptr<velmora::CadApplication> CadApplication;
  // The PDM user name (option "USER_NAME").
  std::string UserName;
  // Directory of the users' parameter folders; set when the settings are loaded.
  std::string UsersDirectory;
  // DatabaseSource, DatabaseUser and DatabasePassword, passed unchanged to
  // every open of a database connection.
  ConnectionValues connection;
  // Unique IDs selected in the PDM browser, in the host's order; empty
  // entries are kept. Element 0 is the top document.
  std::vector<std::string> SelectionList;
  std::string TopDocumentUid;
  // The distinct unique IDs of the structure read by the last simulation run.
  StructureUidList StructureUids;
  WizardSettings Settings;
  // Full scale of the progress bar.
  int ProgressScale = 100;
  // Back colour of DupAssembly while a simulation is needed.
  Colour SimulationNeededColour{255, 111, 111};

  // Why the last run failed, and the summary of the last successful simulation.
  std::string RunMessage;
  // "Cancel" was clicked while a duplication ran: it stops between documents.
  bool CancelAsked = false;
  std::string RunSummary;
  // The plan of the last simulation run; empty until the first one.
  velmora::ComponentTable ComponentTable;
  // What the last duplication copied, registered and opened.
  DuplicationReport Duplication;

  CommandChannel channel;
  FieldNames fieldNames;
  PhysicalNames physicalNames;

 private:
  // Held apart so that this header need not include the form's controls:
  // most of the run never touches them.
  std::unique_ptr<WizardForm> form_;

 public:
  // The dialog UserForm1. It exists before the settings are loaded, since
  // loading writes into two of its controls; it is shown only when the start
  // accepts the selection.
  WizardForm& form;
};

// Sets every start value of the context and the defaults of the settings.
// Leaves CadApplication alone: it is attached before this runs.
void InitContext(WizardContext& ctx);

}  // namespace velmora
