#include "naming/SourceProblem.h"

#include "pdm/CadApplication.h"
#include "text/BoundedQuote.h"
#include "wizard/WizardContext.h"

namespace velmora {
namespace {

std::string Unreadable(WizardContext& ctx, std::string_view path) {
  return ctx.CadApplication ? ctx.CadApplication->ReadFailure(std::string(path)) : std::string();
}

}  // namespace

std::string MissingSource(WizardContext& ctx, std::string_view path) {
  const std::string reason = Unreadable(ctx, path);
  if (!reason.empty()) return "The file :  " + BoundedQuote(path) + "  cannot be read: " + reason + " ";
  return "The file :  " + std::string(path) + "  does not exist ";
}

std::string NotADocument(WizardContext& ctx, std::string_view path) {
  const std::string reason = Unreadable(ctx, path);
  if (!reason.empty()) return "The file :  " + BoundedQuote(path) + "  cannot be read: " + reason + " ";
  return "The file :  " + BoundedQuote(path) + "  is not a document of the CAD application ";
}

}  // namespace velmora
