#pragma once

namespace velmora {

class DatabaseConnection;
struct WizardContext;

// Walks the duplicated components (KeptUids, with their new paths in the
// rows of ListViewSel) and their parents in the database.
//
// simulate true (the simulation run) is the parent check of the simulation
// (CheckParentsDuplicated): nothing is changed; while only the
// selected components are copied, or some components were filtered out,
// every structure-tree parent of a component that gets a new name must be
// duplicated too. The parents that are not are marked in AsmTree1 and named
// in RunMessage, each followed by CR LF, then " must be added to the
// selection"; the result is then false. The walk never stops early.
//
// simulate false (the copy run) points the copies at each other through the
// CAD application; that mode comes with the copy run and until then throws
// std::logic_error rather than report a replacement it did not make.
//
// Parents are read on the run's connection; database and host failures
// propagate as exceptions.
bool ReplaceReferences(WizardContext& ctx, DatabaseConnection& run, bool simulate);

}  // namespace velmora
