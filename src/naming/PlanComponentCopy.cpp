#include "files/DocumentType.h"
#include "files/FileOperations.h"
#include "files/WindowsPath.h"
#include "naming/CopyChecks.h"
#include "naming/NewNames.h"
#include "naming/SourceProblem.h"
#include "pdm/CadApplication.h"
#include "pdm/DocumentQueries.h"
#include "pdm/QuietCommands.h"
#include "pdm/RunSnapshot.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The new directory as Windows makes it of its text: a root typed as
// "C:/NEW" or with ".." in it. The file name is kept as it is, for its own
// check to name what an affix brought into it.
void NormaliseDirectory(NewName& planned) {
  if (planned.fileName.empty()) return;
  const std::string directory = planned.path.substr(0, planned.path.size() - planned.fileName.size());
  planned.path = NormalWindowsPath(directory) + planned.fileName;
}

// The first failing check of a component's new name, or "0".
std::string CheckComponentCopy(WizardContext& ctx, DatabaseConnection& run, const NewName& planned,
                               const std::string& sourcePath, SettingChoice<NamingMode> namingMode) {
  if (planned.fileName.empty()) return std::string(kNoNewFileName);
  if (std::string name = CheckNewFileName(planned.fileName, namingMode); name != "0") return name;
  // A source file that is there but is no document stops the plan.
  return CheckNewDocumentCopy(ctx, run, planned.path, sourcePath);
}

// The first failing check of a drawing's new name, or "0".
std::string CheckDrawingCopy(WizardContext& ctx, const NewName& drawing, const std::string& drawingSource,
                             SettingChoice<NamingMode> namingMode) {
  FileServices& files = ctx.services.files;
  if (drawing.fileName.empty()) return std::string(kNoNewFileName);
  if (std::string name = CheckNewFileName(drawing.fileName, namingMode); name != "0") return name;
  if (std::string target = CheckTargetPath(files, drawing.path); target != "0") return target;
  if (std::string name = CheckPlannedName(ctx, drawing.path, drawingSource); name != "0") return name;
  if (FileExists(files, drawing.path)) return AlreadyExists(drawing.path);
  // A missing drawing is no conflict; one that is there must be a document
  // (asked first: a document is there, which needs no look of its own).
  if (!ctx.CadApplication->IsDocumentFile(drawingSource) && FileExists(files, drawingSource))
    return NotADocument(ctx.CadApplication.get(), drawingSource);
  return "0";
}

// The row as planned, its conflict "" when every check passed.
PlanRow Planned(WizardContext& ctx, std::string_view uid, const std::string& fileName, std::string sourcePath,
                std::string newPath, RowReason reason, const std::string& status) {
  return {std::string(uid),
          GetDocumentType(fileName, ctx.channel).code,
          std::move(sourcePath),
          std::move(newPath),
          reason,
          status == "0" ? "" : status};
}

// The component's new name, of its file name and directory as the host
// gives them.
NewName ComponentNewName(WizardContext& ctx, std::string_view uniqueId, std::string_view affix,
                         SettingChoice<NamingMode> namingMode, SettingChoice<TargetDirectories> targetDirectories,
                         std::string& fileName, std::string& directory) {
  const PhysicalNames& names = ctx.physicalNames;
  fileName = ctx.channel.FetchByUid(uniqueId, names.fieldFileName);
  directory = ctx.channel.FetchByUid(uniqueId, names.fieldFileDirectory);
  NewName planned = BuildNewPath(ctx.Settings, directory, fileName, affix, namingMode, targetDirectories);
  // A root typed as "C:/NEW" or with ".." names the directory Windows makes of it.
  NormaliseDirectory(planned);
  return planned;
}

}  // namespace

void ReadNewIdsAhead(WizardContext& ctx, DatabaseConnection& run, const std::vector<std::string_view>& uniqueIds,
                     std::string_view affix, SettingChoice<NamingMode> namingMode,
                     SettingChoice<TargetDirectories> targetDirectories) {
  if (dynamic_cast<RunSnapshot*>(&run) == nullptr) return;
  const PhysicalNames& names = ctx.physicalNames;
  std::vector<std::string> ids;
  ids.reserve(uniqueIds.size());
  {
    // A command that fails here is sent again, and reported, when its
    // component is planned: the run keeps only the answers that came.
    const QuietCommands quiet(ctx.channel);
    std::string fileName;
    std::string directory;
    try {
      for (std::string_view uid : uniqueIds) {
        const NewName planned = ComponentNewName(ctx, uid, affix, namingMode, targetDirectories, fileName, directory);
        if (!planned.fileName.empty()) ids.push_back(FileBaseName(planned.path));
      }
    } catch (const std::exception&) {
      // The host fails again, and is told of, where the component is planned.
    }
  }
  ReadLookups(run, names.documentTable, names.fieldId, names.fieldId, ids);
}

std::string PlanComponentCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view uniqueId,
                              std::string_view affix, SettingChoice<NamingMode> namingMode,
                              SettingChoice<TargetDirectories> targetDirectories, bool checkOnly) {
  const PhysicalNames& names = ctx.physicalNames;
  ComponentTable& table = ctx.ComponentTable;

  std::string fileName;
  std::string directory;
  NewName planned = ComponentNewName(ctx, uniqueId, affix, namingMode, targetDirectories, fileName, directory);
  const std::string sourcePath = directory + fileName;

  // The first failure is the component's; the rows after it are still
  // checked and planned, but only into the plan of every row.
  std::string first = CheckComponentCopy(ctx, run, planned, sourcePath, namingMode);
  table.PlannedComponents.push_back(
      Planned(ctx, uniqueId, fileName, sourcePath, planned.path, RowReason::Component, first));
  bool record = !checkOnly && first == "0";
  if (record) {
    table.NewPaths.Append(planned.path);
    table.SourceFileNames.Append(fileName);
  }

  // A drawing duplicated as the top document brings no further drawings.
  const std::string topFileName = ctx.channel.FetchByUid(ctx.TopDocumentUid, names.fieldFileName);
  if (GetDocumentType(topFileName, ctx.channel) == DocumentTypes::Drawing) return first;

  std::string lastDrawingUid;
  int count = 0;
  std::vector<std::string> drawings;
  GetDocumentParents(run, names, uniqueId, "'D'", lastDrawingUid, count, drawings);
  for (int k = 1; k <= count; ++k) {
    const std::string& drawingUid = drawings[static_cast<std::size_t>(k)];
    // A drawing that shows several duplicated documents, or that is itself a
    // kept component, has one source and one new path: it is planned once.
    if (table.PlannedDrawingUids.ContainsUid(drawingUid) || table.KeptUids.ContainsUid(drawingUid)) continue;
    const std::string drawingName = ctx.channel.FetchByUid(drawingUid, names.fieldFileName);
    const std::string drawingDirectory = ctx.channel.FetchByUid(drawingUid, names.fieldFileDirectory);
    NewName drawing = BuildNewPath(ctx.Settings, drawingDirectory, drawingName, affix, namingMode, targetDirectories);
    NormaliseDirectory(drawing);
    const std::string drawingSource = drawingDirectory + drawingName;
    const std::string drawingStatus = CheckDrawingCopy(ctx, drawing, drawingSource, namingMode);
    table.PlannedDrawings.push_back(
        Planned(ctx, drawingUid, drawingName, drawingSource, drawing.path, RowReason::Drawing, drawingStatus));
    table.PlannedDrawingUids.Append(drawingUid);
    if (drawingStatus != "0") {
      if (first == "0") first = drawingStatus;
      record = false;
      continue;
    }
    if (!record) continue;
    table.DrawingUids.Append(drawingUid);
    table.DrawingNewPaths.Append(drawing.path);
    table.DrawingModelUids.Append(std::string(uniqueId));
  }
  return first;
}

}  // namespace velmora
