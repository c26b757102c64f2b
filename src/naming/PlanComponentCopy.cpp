#include "files/DocumentType.h"
#include "files/FileOperations.h"
#include "naming/CopyChecks.h"
#include "naming/NewNames.h"
#include "naming/SourceProblem.h"
#include "pdm/CadApplication.h"
#include "pdm/DocumentQueries.h"
#include "wizard/WizardContext.h"

namespace velmora {

std::string PlanComponentCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view uniqueId,
                              std::string_view affix, int namingMode, int locationMode) {
  const PhysicalNames& names = ctx.physicalNames;
  FileServices& files = ctx.services.files;
  ComponentTable& table = ctx.ComponentTable;

  const std::string fileName = ctx.channel.FetchByUid(uniqueId, names.fieldFileName);
  const std::string directory = ctx.channel.FetchByUid(uniqueId, names.fieldFileDirectory);
  const std::string sourcePath = directory + fileName;
  const NewName planned = BuildNewPath(ctx.Settings, directory, fileName, affix, namingMode, locationMode);

  if (planned.fileName.empty()) return std::string(kNoNewFileName);
  if (const std::string name = CheckNewFileName(planned.fileName, namingMode); name != "0") return name;
  const std::string status = CheckNewCopy(ctx, run, planned.path, sourcePath);
  if (status != "0") return status;
  // A source file that is there but is no document could be copied, but the
  // copy's references could never be changed: the plan stops at it.
  if (!ctx.CadApplication->IsDocumentFile(sourcePath)) return NotADocument(ctx, sourcePath);

  table.NewPaths.Append(planned.path);
  table.SourceFileNames.Append(fileName);

  // A drawing duplicated as the top document brings no further drawings.
  const std::string topFileName = ctx.channel.FetchByUid(ctx.TopDocumentUid, names.fieldFileName);
  if (GetDocumentType(topFileName, ctx.channel) == DocumentTypes::Drawing) return "0";

  std::string lastDrawingUid;
  int count = 0;
  std::vector<std::string> drawings;
  GetDocumentParents(run, names, uniqueId, "'D'", lastDrawingUid, count, drawings);
  for (int k = 1; k <= count; ++k) {
    const std::string& drawingUid = drawings[static_cast<std::size_t>(k)];
    // A drawing that shows several duplicated documents, or that is itself a
    // kept component, has one source and one new path: it is planned once.
    if (table.DrawingUids.ContainsUid(drawingUid) || table.KeptUids.ContainsUid(drawingUid)) continue;
    const std::string drawingName = ctx.channel.FetchByUid(drawingUid, names.fieldFileName);
    const std::string drawingDirectory = ctx.channel.FetchByUid(drawingUid, names.fieldFileDirectory);
    const NewName drawing =
        BuildNewPath(ctx.Settings, drawingDirectory, drawingName, affix, namingMode, locationMode);
    if (drawing.fileName.empty()) return std::string(kNoNewFileName);
    if (const std::string name = CheckNewFileName(drawing.fileName, namingMode); name != "0") return name;
    if (const std::string target = CheckTargetPath(files, drawing.path); target != "0") return target;
    if (FileExists(files, drawing.path)) return AlreadyExists(drawing.path);
    const std::string drawingSource = drawingDirectory + drawingName;
    if (FileExists(files, drawingSource) && !ctx.CadApplication->IsDocumentFile(drawingSource))
      return NotADocument(ctx, drawingSource);
    table.DrawingUids.Append(drawingUid);
    table.DrawingNewPaths.Append(drawing.path);
    table.DrawingModelUids.Append(std::string(uniqueId));
  }
  return "0";
}

}  // namespace velmora
