#include "JsonWriter.h"

#include <string>
#include <string_view>

namespace velmora::dupwiz {
namespace {

using Json = nlohmann::ordered_json;

std::string Dumped(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Whether text dumps as itself between quotes: printable ASCII without a
// quote or a backslash, which the dump neither escapes nor replaces.
bool Plain(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

// A text as the dump writes it; most texts of a plan need no escape.
void WriteText(std::ostream& out, std::string_view text) {
  if (!Plain(text)) {
    out << Dumped(Json(text), -1);
    return;
  }
  out << '"';
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out << '"';
}

}  // namespace

void JsonWriter::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  out_ << (levels_.back().empty ? "\n" : ",\n");
  levels_.back().empty = false;
  out_ << std::string(levels_.size() * 2, ' ');
}

void JsonWriter::Open(char open, char close) {
  Separate();
  out_ << open;
  levels_.push_back(Level{close});
}

void JsonWriter::End() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (!level.empty) out_ << '\n' << std::string(levels_.size() * 2, ' ');
  out_ << level.close;
}

void JsonWriter::Key(std::string_view key) {
  Separate();
  WriteText(out_, key);
  out_ << ": ";
  afterKey_ = true;
}

void JsonWriter::Value(const Json& value) {
  Separate();
  if (value.is_string()) {
    WriteText(out_, value.get_ref<const std::string&>());
    return;
  }
  if (!value.is_structured()) {
    out_ << Dumped(value, -1);
    return;
  }
  // A dumped text holds a line break only between its lines (strings carry
  // theirs escaped), so each line moves to this depth.
  const std::string text = Dumped(value, 2);
  const std::string indent(levels_.size() * 2, ' ');
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    out_.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from));
    out_ << indent;
    from = at + 1;
  }
  out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

}  // namespace velmora::dupwiz
