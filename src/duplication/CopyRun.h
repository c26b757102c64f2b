#pragma once

namespace velmora {

class CreatedFiles;
class DatabaseConnection;
struct WizardContext;

// Copies the plan of the last simulation, the rows of ListViewSel as they
// stand (a row's Text, the user may have edited it, is the copy's path), and
// then points the copies at each other (ReplaceReferences). The checks and
// the reference walk read the run's connection in one read transaction.
// Every row is checked before the first file is copied: a file already at
// the new path, the copy's ID already in the database, a missing source;
// when any row fails nothing is copied and RunMessage is the last failing
// row's message. Each copy made is recorded in created and in
// ctx.Duplication.copies. True when every row was copied and the references
// replaced; false with RunMessage set otherwise, and the caller removes what
// created holds. Failures of the platform propagate as exceptions.
bool CopyRun(WizardContext& ctx, DatabaseConnection& run, CreatedFiles& created);

}  // namespace velmora
