/*
 * Copies one row's file between two journal marks and turns a name taken meanwhile into a status
 * text, while other exceptions pass through.
 */
#include "duplication/CopyOneFile.h"

#include "duplication/CreatedFiles.h"
#include "duplication/RunJournal.h"
#include "files/FileServices.h"
#include "naming/CopyChecks.h"
#include "naming/SourceFiles.h"

namespace velmora {

std::string CopyOneFile(WizardContext& ctx, std::string_view sourcePath, std::string_view newPath,
                        std::string_view uniqueId, CreatedFiles& created) {
  try {
    MarkJournal(ctx, JournalStep::Copying, newPath);
    std::string status = CopyFromSource(ctx, sourcePath, newPath, uniqueId, &created.Paths());
    // Any other status leaves the journal at Copying, and CopyRun then stops with that status as
    // its message.
    if (status == "0") MarkJournal(ctx, JournalStep::Copied, newPath);
    return status;
  } catch (const FileExistsError&) {
    // Someone else's file took the name between the check and the copy.
    return AlreadyExists(newPath);
  }
}

}  // namespace velmora
