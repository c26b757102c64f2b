#include <optional>

#include "files/FileServices.h"
#include "pdm/FieldNames.h"
#include "text/TrimBlanks.h"

namespace velmora {

namespace {

// The text after the line's first double quote, up to the next one or the line
// end; nothing when the line holds no double quote.
std::optional<std::string_view> QuotedValue(std::string_view line) {
  const auto open = line.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(open + 1);
  return rest.substr(0, rest.find('"'));
}

// The entry's key: before the first TAB with blanks trimmed, or, on a line
// without a TAB, before the first blank as it is.
std::optional<std::string_view> EntryKey(std::string_view line) {
  if (const auto tab = line.find('\t'); tab != std::string_view::npos) return TrimBlanks(line.substr(0, tab));
  const auto blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  return line.substr(0, blank);
}

}  // namespace

void LoadMessageFile(const FileServices& files, const HostPath& path, FieldNames& names) {
  for (const std::string& text : files.ReadHostLines(path)) {
    const std::string_view line = text;
    if (line.empty() || line.front() == ';') continue;
    const auto key = EntryKey(line);
    if (!key) continue;
    const auto value = QuotedValue(line);
    if (!value) continue;
    names.Add(std::string(*key), std::string(*value));
  }
}

}  // namespace velmora
