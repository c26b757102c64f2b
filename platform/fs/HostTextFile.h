#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::fs {

// A file's bytes as they are: the code page of text files is the callers'
// (CodePage). Both throw std::system_error with the system's reason.
std::string ReadHostFile(const std::filesystem::path& file);
void WriteHostFile(const std::filesystem::path& file, std::string_view bytes, bool append);

// Lines split at LF, a CR before the LF dropped; a last line without a line
// end counts, and empty text has no lines.
std::vector<std::string> SplitTextLines(std::string_view text);
// The first line of non-empty text as SplitTextLines splits it, taken off
// text with its line end.
std::string_view TakeTextLine(std::string_view& text);

}  // namespace velmora::fs
