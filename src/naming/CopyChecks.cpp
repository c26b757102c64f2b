#include "naming/CopyChecks.h"

#include "files/DocumentType.h"
#include "files/FileOperations.h"
#include "files/FileServices.h"
#include "files/WindowsPath.h"
#include "naming/NewNames.h"
#include "naming/SourceProblem.h"
#include "pdm/CadApplication.h"
#include "pdm/DocumentQueries.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The longest name, in bytes, that the host's file systems take.
constexpr std::size_t kLongestName = 255;

// Whether Windows keeps name for a device: CON, PRN, AUX, NUL, COM0 to COM9
// or LPT0 to LPT9 (and COM or LPT with a superscript 1, 2 or 3), alone or
// before an extension, letter case and blanks before the "." aside.
bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string key = UpperCaseKey(base);
  if (key == "CON" || key == "PRN" || key == "AUX" || key == "NUL") return true;
  if (!key.starts_with("COM") && !key.starts_with("LPT")) return false;
  const std::string_view number = std::string_view(key).substr(3);
  if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
  return number == "\u00B9" || number == "\u00B2" || number == "\u00B3";
}

// Why no Windows file or directory may have name, "" when one may: a
// character no name may hold, a device's name, a "." or blank at its end
// (Windows drops them) or more bytes than a file system takes.
std::string NameProblem(std::string_view name) {
  if (const auto c = ForbiddenNameCharacter(name))
    return "holds " + DescribeNameCharacter(*c) + " in the name  " + std::string(name) +
           " , which no file name may hold ";
  const std::string quoted = "holds the name  " + std::string(name) + " , which ";
  if (IsDeviceName(name)) return quoted + "Windows keeps for a device ";
  if (name.back() == '.') return quoted + "ends in \".\", as no Windows name may ";
  if (name.back() == ' ') return quoted + "ends in a blank, as no Windows name may ";
  if (name.size() > kLongestName)
    return quoted + "is " + std::to_string(name.size()) + " bytes long, longer than the " +
           std::to_string(kLongestName) + " a file name may have ";
  return "";
}

// The text after the last separator ("\\" or "/"): the name a path gives
// its file, before "." and ".." are resolved.
std::string_view LastName(std::string_view path) {
  const auto separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view KindName(const DocumentType& type) {
  if (type == DocumentTypes::Assembly) return "assembly";
  if (type == DocumentTypes::Part) return "part";
  if (type == DocumentTypes::Drawing) return "drawing";
  return "document";
}

}  // namespace

std::string NormalNewPath(std::string_view newPath) {
  const std::string_view name = LastName(newPath);
  if (name.empty() || name == "." || name == "..") return std::string(newPath);
  return NormalWindowsPath(newPath);
}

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
    if (std::string problem = NameProblem(name); !problem.empty())
      return "The new path  " + std::string(newPath) + "  " + problem;
  }
  if (!files.HostCanName(newPath))
    return "The new path  " + std::string(newPath) + "  is longer than the host can name ";
  return "0";
}

std::string CheckPlannedName(WizardContext& ctx, std::string_view newPath, std::string_view sourcePath) {
  const std::string_view name = LastName(newPath);
  const std::string quoted = "The new path  " + std::string(newPath) + "  ";
  if (name.empty() || name == "." || name == "..") return quoted + "has no file name ";
  if (FileBaseName(newPath).empty()) return quoted + "leaves the " + ctx.physicalNames.fieldId + " of its copy empty ";
  const DocumentType source = GetDocumentType(sourcePath, ctx.channel);
  if (GetDocumentType(newPath, ctx.channel) != source)
    return "The copy  " + std::string(newPath) + "  of the " + std::string(KindName(source)) + "  " +
           std::string(sourcePath) + "  would be a document of another kind: a copy keeps the kind of its source ";
  return "0";
}

std::string CheckNewFileName(std::string_view fileName, SettingChoice<NamingMode> namingMode) {
  const auto c = ForbiddenNameCharacter(fileName);
  if (!c) return "0";
  const char* text = namingMode == NamingMode::Replace  ? "replacement string"
                     : namingMode == NamingMode::Suffix ? "suffix"
                                                        : "prefix";
  return "The new file name  " + std::string(fileName) + "  holds " + DescribeNameCharacter(*c) +
         ", which no file name may hold .\r\nPlease check the " + text;
}

namespace {

// CheckNewCopy, and with document whether the source file is a document of
// the CAD application. A document file is there, so the common case costs
// no look at the file besides reading it.
std::string CheckCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view newPath,
                      std::string_view sourcePath, bool document) {
  const PhysicalNames& names = ctx.physicalNames;
  FileServices& files = ctx.services.files;
  if (std::string target = CheckTargetPath(files, newPath); target != "0") return target;
  if (std::string name = CheckPlannedName(ctx, newPath, sourcePath); name != "0") return name;
  if (FileExists(files, newPath)) return AlreadyExists(newPath);
  const std::string baseName = FileBaseName(newPath);
  std::string takenId;
  if (LookupFieldValue(run, names.documentTable, names.fieldId, names.fieldId, baseName, takenId)) {
    return "The " + names.fieldId + "  " + baseName + "  already exists in the database ";
  }
  if (document && ctx.CadApplication->IsDocumentFile(std::string(sourcePath))) return "0";
  if (!FileExists(files, sourcePath)) return MissingSource(ctx.CadApplication.get(), sourcePath);
  if (document) return NotADocument(ctx.CadApplication.get(), sourcePath);
  return "0";
}

}  // namespace

std::string CheckNewCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view newPath,
                         std::string_view sourcePath) {
  return CheckCopy(ctx, run, newPath, sourcePath, false);
}

std::string CheckNewDocumentCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view newPath,
                                 std::string_view sourcePath) {
  return CheckCopy(ctx, run, newPath, sourcePath, true);
}

}  // namespace velmora
