#pragma once

namespace velmora {

class DatabaseConnection;
struct WizardContext;

// "Simulate Duplication": opens the run's connection, runs the simulation,
// shows its outcome in the ErrorBox and the result lists, and closes the
// connection. Only a successful run enables "Duplicate Document". Whatever
// fails in the middle of a run (the database, the PDM host, the file system,
// a filter pattern, a circular structure) is shown as the run's failure, and
// the form stays usable in the simulation-needed state.
void testcopy_Click(WizardContext& ctx);

// Plans the duplication on the run's connection: reads the structure, splits
// the candidates by the filters, adds the in-context children, names every
// component and drawing, fills the result lists and checks that every parent
// of a renamed component is duplicated too. Nothing is copied. True on
// success with RunSummary set; false with the reason in RunMessage. Failures
// of the platform propagate as exceptions.
bool RunSimulation(WizardContext& ctx, DatabaseConnection& run);

}  // namespace velmora
