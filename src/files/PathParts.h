#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Windows path text taken apart as plain text: "\" is the only separator and
// nothing is normalised, resolved or case-folded.

// The text after the last "\"; the whole path when it holds none.
std::string FileNamePart(std::string_view path);
// The text up to and including the last "\"; "" when it holds none.
std::string DirectoryPart(std::string_view path);
// The text up to and including the last "." ("PUMP." for "PUMP.SLDPRT"); ""
// when it holds none.
std::string UpToLastDot(std::string_view name);
// The text after the last "." of the whole path, without the dot; "" when it
// holds none. The dot may lie in a directory name ("C:\V1.0\README" gives
// "0\README").
std::string ExtensionPart(std::string_view path);
// How often pattern occurs in text, case-sensitively; occurrences may overlap
// ("aaa" holds "aa" twice). An empty pattern occurs nowhere.
int CountOccurrences(std::string_view text, std::string_view pattern);

}  // namespace velmora
