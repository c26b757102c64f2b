#include "duplication/CopyOneFile.h"

#include <optional>

#include "duplication/CreatedFiles.h"
#include "duplication/RunJournal.h"
#include "files/FileOperations.h"
#include "files/FileServices.h"
#include "naming/CopyChecks.h"
#include "naming/SourceFiles.h"

namespace velmora {

std::string CopyOneFile(WizardContext& ctx, std::string_view sourcePath, std::string_view newPath,
                        std::string_view uniqueId, CreatedFiles& created) {
  try {
    MarkJournal(ctx, JournalStep::Copying, newPath);
    // Each object is in the journal and in created before its name can be
    // seen, so that no one else's file is ever taken for it.
    std::optional<FileIdentity> copy;
    const MadeAt made = [&](const std::string& path, const FileIdentity& identity) {
      MarkJournal(ctx, JournalStep::Made, path, identity);
      created.Made(path, identity);
      if (path == newPath) copy = identity;
    };
    std::string status = CopyFromSource(ctx, sourcePath, newPath, uniqueId, made);
    if (status != "0") return status;
    // The copy is told again with the object its name has where a file
    // system numbers it anew at its link (a FUSE share), so the last told is
    // the one under the name; it is not looked up once more.
    MarkJournal(ctx, JournalStep::Copied, newPath, copy.value_or(FileIdentity{}));
    return status;
  } catch (const FileExistsError&) {
    // Someone else's file took the name between the check and the copy.
    return AlreadyExists(newPath);
  }
}

}  // namespace velmora
