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
// simulate false (the copy run, once every row is copied) points the copies
// at each other through the CAD application: in the copy of every parent
// (assemblies, parts and drawings) the reference to a component's source
// (the source its row names) becomes the component's copy, once for each
// duplicated component it refers to; a copy that does not exist is passed
// over, and the copies the run has just made are taken as there. In-context
// relations are followed both ways: the copy of each document a component
// references in context is pointed at the component's copy, and the
// component's copy (and every drawing's copy) at the copies of the documents
// it references in context. References to documents that are not
// duplicated stay. Only copies are changed, the read-only attribute of each
// that the run did not make writable cleared before its first change. A reference change the CAD application
// refuses ends the walk: false, with RunMessage naming the copy, the
// reference and the application's reason. A parent that is not duplicated
// is checked as in the simulation.
//
// Parents are read on the run's connection; database, host and file-system
// failures propagate as exceptions.
bool ReplaceReferences(WizardContext& ctx, DatabaseConnection& run, bool simulate);

}  // namespace velmora
