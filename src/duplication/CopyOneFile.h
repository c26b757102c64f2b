#pragma once

#include <string>
#include <string_view>

namespace velmora {

class CreatedFiles;
struct WizardContext;

// Copies the document uniqueId from sourcePath (its registered directory and
// file name) to newPath once the row's checks have passed: the missing
// directory levels are made, the chosen file is copied exclusively and the
// copy made writable; what was made goes into created. "0" when the copy is
// there; newPath + " already exists " when a file appeared at newPath since
// the check (it is left alone); the message naming the chosen file when the
// local check-out or shared check-in directory holds none. Other failures of
// the file services propagate as FileError, whose text names the path and
// the reason; a copy that fails part-way leaves no file.
std::string CopyOneFile(WizardContext& ctx, std::string_view sourcePath, std::string_view newPath,
                        std::string_view uniqueId, CreatedFiles& created);

}  // namespace velmora
