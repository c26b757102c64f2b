#include "naming/SourceFiles.h"

#include "files/FileOperations.h"
#include "files/PathParts.h"
#include "naming/SourceProblem.h"
#include "pdm/DocumentQueries.h"
#include "pdm/SqlIdentifier.h"
#include "wizard/ComponentTable.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The directory the current content of the document lies in: its logical
// directory unless the PDM keeps checked-in or checked-out files elsewhere.
std::string SourceDirectory(WizardContext& ctx, std::string directory, std::string_view uniqueId) {
  if (!ctx.Settings.useLocalCheckedOut.On()) return directory;
  CommandChannel& channel = ctx.channel;
  if (channel.GetOption("OK_LOCAL_CHECKOUT_MODE").value_or("") != "1") return directory;

  std::string revision;
  const std::string state = GetStateAndRevision(channel, ctx.fieldNames, uniqueId, revision);
  // The state texts are the installation's and compare exactly.
  if (state == ctx.fieldNames.Lookup("NAME_STATE_CHECKED_IN_STRING"))
    directory = channel.GetOption("SHARED_CHECKIN_DIRECTORY").value_or("");
  if (state == ctx.fieldNames.Lookup("NAME_STATE_BEING_MODIFIED_STRING") &&
      channel.FetchByUid(uniqueId, ctx.physicalNames.fieldCheckOutBy) == channel.GetOption("USER_NAME").value_or(""))
    directory = channel.GetOption("LOCAL_CHECKOUT_DIRECTORY").value_or("");
  return directory;
}

}  // namespace

std::string CopyFromSource(WizardContext& ctx, std::string_view sourcePath, std::string_view newPath,
                           std::string_view uniqueId, const MadeAt& made) {
  FileServices& files = ctx.services.files;
  std::string newDirectory = DirectoryPart(newPath);
  CreateDirectoryTree(files, newDirectory, false, made);

  // An option's directory is used as it is: it ends with "\".
  const std::string source = SourceDirectory(ctx, DirectoryPart(sourcePath), uniqueId) + FileNamePart(sourcePath);
  if (!FileExists(files, source)) return MissingSource(ctx.CadApplication.get(), source);
  // Created exclusively: a file someone else put there is never overwritten;
  // and never read-only, so the run can point it at the other copies.
  const std::string copy(newPath);
  files.CopyNewFile(
      source, newPath,
      [&](const FileIdentity& identity) {
        if (made) made(copy, identity);
      },
      NewCopy::Writable);
  return "0";
}

bool ContainsUid(const std::vector<std::string>& uids, std::string_view uniqueId) {
  const auto wanted = UniqueIdValue(uniqueId);
  if (!wanted) return false;
  for (const std::string& uid : uids) {
    if (UniqueIdValue(uid) == wanted) return true;
  }
  return false;
}

bool ContainsUid(const UidSequence& uids, std::string_view uniqueId) { return uids.ContainsUid(uniqueId); }

}  // namespace velmora
