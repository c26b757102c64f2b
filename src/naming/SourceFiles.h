#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/FileOperations.h"

namespace velmora {

class DatabaseConnection;
struct PhysicalNames;
class UidSequence;
struct WizardContext;

// Copies the document uniqueId, registered at sourcePath (its directory field
// followed by its file name), to newPath: creates the missing directory levels
// of newPath, chooses the file to copy, copies it to newPath and clears the
// copy's read-only attribute. With useLocalCheckedOut on and the PDM in
// local check-out mode, a checked-in document comes from the shared check-in
// directory and one this user is modifying from the local check-out
// directory; any other from sourcePath.
// The copy never replaces a file: one already at newPath, even one that
// appeared a moment ago, throws FileExistsError and stays as it was. made is
// told of every directory level and of the copy made here, in the order made,
// with the identity of each (the copy's before it can be seen under newPath),
// so that a failed run can remove them again and only them.
// "0" when the file was copied; the message naming the chosen file when there
// is none, so that the copy run does not go on without its copy. Failures of
// the file services propagate as FileError; a copy that fails part-way
// leaves no file.
std::string CopyFromSource(WizardContext& ctx, std::string_view sourcePath, std::string_view newPath,
                           std::string_view uniqueId, const MadeAt& made = {});

// The unique ID of the document registered under path: its file name equal to
// the path's, its directory ending with the path's directory. "" when there is
// none. Read on the run's connection. Throws DatabaseError when the query fails.
std::string FindUidByPath(const PhysicalNames& names, DatabaseConnection& run, std::string_view path);

// Whether some element of uids and uniqueId are both non-empty and equal as
// 32-bit integers ("00123" equals "123"). Text that is not such a number
// equals nothing.
bool ContainsUid(const std::vector<std::string>& uids, std::string_view uniqueId);
// The same answer from the sequence's index.
bool ContainsUid(const UidSequence& uids, std::string_view uniqueId);

}  // namespace velmora
