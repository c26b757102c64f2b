#pragma once

#include <filesystem>

namespace velmora::install {

// Writes the message files of an installation folder: velmora.msg with every
// logical key, LANG\<language>\dbfields.msg with the field keys for each of
// the five languages, and the extra file VELMORA_CUSTOM.MSG. Lines end with
// CR LF. Throws InstallationError naming the file that cannot be written.
void WriteMessageFiles(const std::filesystem::path& installationFolder);

}  // namespace velmora::install
