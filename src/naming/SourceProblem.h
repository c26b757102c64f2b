#pragma once

#include <string>
#include <string_view>

namespace velmora {

class CadApplication;

// Why a source file cannot be copied, for the plan's message. A file that
// is there but cannot be read (no permission on it or on a folder above it)
// is told by the system's reason, whether it looked missing or not a
// document: "The file :  C:\P\X.SLDPRT  cannot be read: Permission denied ".
// Otherwise a missing source "does not exist " and a source that is there
// "is not a document of the CAD application ". The reason comes from cad,
// when there is one attached.
std::string MissingSource(CadApplication* cad, std::string_view path);
std::string NotADocument(CadApplication* cad, std::string_view path);

}  // namespace velmora
