/*
 * Words the message for a source that cannot be copied, asking the CAD application for a read
 * failure before settling on the caller's own explanation.
 */
#include "naming/SourceProblem.h"

#include "pdm/CadApplication.h"
#include "text/BoundedQuote.h"

namespace velmora {
namespace {

std::string Unreadable(CadApplication* cad, std::string_view path) {
  // Without a CAD application the reason is empty, just as for a readable or absent file, and both
  // messages use their fallback text.
  return cad ? cad->ReadFailure(std::string(path)) : std::string();
}

}  // namespace

std::string MissingSource(CadApplication* cad, std::string_view path) {
  const std::string reason = Unreadable(cad, path);
  if (!reason.empty()) return "The file :  " + BoundedQuote(path) + "  cannot be read: " + reason + " ";
  return "The file :  " + std::string(path) + "  does not exist ";
}

std::string NotADocument(CadApplication* cad, std::string_view path) {
  const std::string reason = Unreadable(cad, path);
  if (!reason.empty()) return "The file :  " + BoundedQuote(path) + "  cannot be read: " + reason + " ";
  return "The file :  " + BoundedQuote(path) + "  is not a document of the CAD application ";
}

}  // namespace velmora
