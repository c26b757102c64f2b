#include "duplication/CopyOneFile.h"

#include "duplication/CreatedFiles.h"
#include "files/FileServices.h"
#include "naming/CopyChecks.h"
#include "naming/SourceFiles.h"

namespace velmora {

std::string CopyOneFile(WizardContext& ctx, std::string_view sourcePath, std::string_view newPath,
                        std::string_view uniqueId, CreatedFiles& created) {
  try {
    return CopyFromSource(ctx, sourcePath, newPath, uniqueId, &created.Paths());
  } catch (const FileExistsError&) {
    // Someone else's file took the name between the check and the copy.
    return AlreadyExists(newPath);
  }
}

}  // namespace velmora
