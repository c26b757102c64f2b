/*
 * Cuts the text at each LF and drops one CR just before it: "a\r\n\r\nb" gives "a", "" and "b".
 */
#include "structure/FilterText.h"

namespace velmora {

std::vector<std::string> SplitFilterText(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    std::size_t lineEnd = end;
    // The test against start keeps an empty line from looking back past its own beginning, which
    // at position 0 would be outside the text.
    if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
    lines.emplace_back(text.substr(start, lineEnd - start));
    start = end + 1;
  }
}

}  // namespace velmora
