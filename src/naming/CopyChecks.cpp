#include "naming/CopyChecks.h"

#include "files/FileOperations.h"
#include "files/FileServices.h"
#include "files/WindowsPath.h"
#include "naming/NewNames.h"
#include "naming/SourceProblem.h"
#include "pdm/DocumentQueries.h"
#include "wizard/SettingCodes.h"
#include "wizard/WizardContext.h"

namespace velmora {

std::string AlreadyExists(std::string_view newPath) { return std::string(newPath) + " already exists "; }

std::string CheckTargetPath(const FileServices& files, std::string_view newPath) {
  const std::string_view root = PathRoot(newPath);
  if (root.empty()) return "The new path  " + std::string(newPath) + "  is not a path on a drive or share ";
  // The root of a mapped drive or share is a directory that is always there.
  if (!files.DirectoryExists(std::string(root) + "\\")) {
    return "The new path  " + std::string(newPath) + "  is on " + (root.size() == 2 ? "the drive " : "the share ") +
           std::string(root) + ", which is not mapped ";
  }
  for (std::string_view name : ResolvedNames(newPath.substr(root.size()))) {
    if (const auto c = ForbiddenNameCharacter(name)) {
      return "The new path  " + std::string(newPath) + "  holds " + DescribeNameCharacter(*c) + " in the name  " +
             std::string(name) + " , which no file name may hold ";
    }
  }
  return "0";
}

std::string CheckNewFileName(std::string_view fileName, int namingMode) {
  const auto c = ForbiddenNameCharacter(fileName);
  if (!c) return "0";
  const char* text = namingMode == namingmode::kReplacement ? "replacement string"
                     : namingMode == namingmode::kSuffix    ? "suffix"
                                                            : "prefix";
  return "The new file name  " + std::string(fileName) + "  holds " + DescribeNameCharacter(*c) +
         ", which no file name may hold .\r\nPlease check the " + text;
}

std::string CheckNewCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view newPath,
                         std::string_view sourcePath) {
  const PhysicalNames& names = ctx.physicalNames;
  FileServices& files = ctx.services.files;
  if (const std::string target = CheckTargetPath(files, newPath); target != "0") return target;
  if (FileExists(files, newPath)) return AlreadyExists(newPath);
  const std::string baseName = FileBaseName(newPath);
  std::string takenId;
  if (LookupFieldValue(run, names.documentTable, names.fieldId, names.fieldId, baseName, takenId)) {
    return "The " + names.fieldId + "  " + baseName + "  already exists in the database ";
  }
  if (!FileExists(files, sourcePath)) return MissingSource(ctx, sourcePath);
  return "0";
}

}  // namespace velmora
