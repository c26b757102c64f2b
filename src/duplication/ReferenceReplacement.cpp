#include "duplication/ReferenceReplacement.h"

#include <stdexcept>

#include "naming/ReferenceWalk.h"
#include "wizard/WizardContext.h"

namespace velmora {

bool ReplaceReferences(WizardContext& ctx, DatabaseConnection& run, bool simulate) {
  if (simulate) return CheckParentsDuplicated(ctx, run);
  // The copy run brings the duplication mode: the replacement of each
  // parent's reference in its copy (existing copies only, read-only
  // cleared) and of the in-context documents' references, with the
  // command errors switched off around the in-context query.
  throw std::logic_error("ReplaceReferences: the duplication mode is not available yet");
}

}  // namespace velmora
