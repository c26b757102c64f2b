#pragma once

#include <optional>
#include <string>

#include "files/DocumentType.h"

namespace velmora {

class DatabaseConnection;
struct WizardContext;

// Registers every part, assembly and drawing row of ListViewSel in the PDM:
// parts in list order, assemblies in reverse list order (so that an assembly
// is saved after what it holds), then drawings in list order; rows of any
// other kind are never registered. Each copy is opened, activated and saved
// in the CAD application while the PDM host is in no-input save mode, with
// the values it takes written to vlmscrpt.out just before. User-preference
// the registration toggle is off meanwhile. A copy that cannot be opened, activated or
// saved goes into ctx.Duplication.notRegistered with the reason, and the
// others are still registered; each one registered goes into
// ctx.Duplication.registered. The host commits the saves a few dozen at a
// time (each document's rows stay one unit): a copy counts as registered,
// and its journal record is written, once its commit is done, and a commit
// that fails leaves each of its copies not registered with the reason. The toggle and the save mode are restored
// however the registration ends.
void RegisterCopies(WizardContext& ctx);

// Registers the copy at newPath (of the CAD document type cadType) of the
// source document sourceUid under project. No value when it was registered,
// else why not.
std::optional<std::string> RegisterDocument(WizardContext& ctx, const std::string& newPath, CadDocumentType cadType,
                                            const std::string& project, const std::string& sourceUid);

// Appends to vlmscrpt.out one line for each non-empty fieldsToRead entry, in
// list order: the field's value in the source document. A value the PDM does
// not give throws std::runtime_error naming the field and the copy at newPath.
void WriteCarriedFields(WizardContext& ctx, const std::string& sourceUid, const std::string& newPath);

// "0" when every value that the registration of a copy of sourceUid (at
// sourcePath) takes from its source, its configuration and the carried
// fields, is one line; else the message naming the first field that holds a
// CR or LF, which the script file cannot hold. The values are read from the
// database on run, as the host's answers cut them at the line break; a field
// the document table lacks is left to the registration.
std::string CheckCarriedValues(WizardContext& ctx, DatabaseConnection& run, const std::string& sourceUid,
                               const std::string& sourcePath);

// "0" when the registration of the copies can write, checked before the
// first copy is made: every field the script file names (the ID, the
// configuration, each carried field) is a field of the document table, and
// the database takes a write transaction on run (one that changes nothing
// and is rolled back). Else the message naming the field or the database's
// reason. run must be outside a transaction.
std::string CheckRegistration(WizardContext& ctx, DatabaseConnection& run);

}  // namespace velmora
