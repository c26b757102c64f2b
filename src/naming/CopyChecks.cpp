#include "naming/CopyChecks.h"

#include "files/FileOperations.h"
#include "naming/NewNames.h"
#include "pdm/DocumentQueries.h"
#include "wizard/WizardContext.h"

namespace velmora {

std::string AlreadyExists(std::string_view newPath) { return std::string(newPath) + " already exists "; }

std::string CheckNewCopy(WizardContext& ctx, std::string_view newPath, std::string_view sourcePath) {
  const PhysicalNames& names = ctx.physicalNames;
  FileServices& files = ctx.services.files;
  if (FileExists(files, newPath)) return AlreadyExists(newPath);
  const std::string baseName = FileBaseName(newPath);
  std::string takenId;
  if (LookupFieldValue(ctx.services.database, ctx.connection, names.documentTable, names.fieldId, names.fieldId,
                       baseName, takenId)) {
    return "The " + names.fieldId + "  " + baseName + "  already exists in the database ";
  }
  if (!FileExists(files, sourcePath)) return "The file :  " + std::string(sourcePath) + "  does not exist ";
  return "0";
}

}  // namespace velmora
