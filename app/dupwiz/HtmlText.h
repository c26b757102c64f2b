#pragma once

#include <string>
#include <string_view>

namespace velmora::dupwiz {

// text as HTML character data or an attribute value in double quotes: the
// five markup characters as entities, and bytes that are no UTF-8 as U+FFFD,
// so that no outside text (a file name, an ID, a message) can add markup.
void AppendHtml(std::string& html, std::string_view text);

}  // namespace velmora::dupwiz
