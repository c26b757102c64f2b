#pragma once

#include <filesystem>

#include "cad/DocumentFile.h"

namespace velmora::install {

// Writes a document file of a new installation straight to its place. The CAD
// application's own writer makes every save durable on its own (a sibling file,
// fsync, rename), which costs a disk flush a file; a new installation needs none
// of that, since a failed build removes everything anyway. Throws
// InstallationError naming the file.
void WriteFixtureDocument(const std::filesystem::path& file, const cad::DocumentFile& document);

}  // namespace velmora::install
