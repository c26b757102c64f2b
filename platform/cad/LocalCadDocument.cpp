/*
 * Saves an open document by handing its held file the name that ChangeBeneath supplies. The
 * add-ins are told only after that write succeeded; a failed one is reported with Windows paths
 * and ends the save.
 */
#include "cad/LocalCadDocument.h"

#include <fmt/format.h>

#include "cad/LocalCadApplication.h"

namespace velmora::cad {

bool LocalCadDocument::Save2(bool /*silent: the local application never asks*/) {
  try {
    application_.ChangeBeneath(path_, LocalCadApplication::ChangeOf::Name,
                               [&](const std::filesystem::path& name) { file_.Save(name); });
  } catch (const DocumentFileError& error) {
    application_.ReportFailure(
        fmt::format("Cannot save {}: {}", path_, application_.InWindowsPath(error.what(), path_)));
    return false;
  }
  return application_.TellAddInsOfSave(path_);
}

}  // namespace velmora::cad
