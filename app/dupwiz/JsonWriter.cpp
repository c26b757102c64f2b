#include "JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <iterator>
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

// A text as the dump writes it, then after: one write of the stream, which
// costs more a call than a copy of a name; most texts of a plan need no
// escape.
void WriteText(std::ostream& out, std::string_view text, std::string_view after, std::string& scratch) {
  if (Plain(text)) {
    scratch.assign(1, '"').append(text).append(1, '"');
  } else {
    scratch = Dumped(Json(text), -1);
  }
  scratch.append(after);
  out.write(scratch.data(), static_cast<std::streamsize>(scratch.size()));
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
  Indent(levels_.size());
}

void JsonWriter::Indent(std::size_t depth) {
  static constexpr std::string_view kBlanks = "                                                                ";
  for (std::size_t left = depth * 2; left > 0;) {
    const std::size_t now = std::min(left, kBlanks.size());
    out_.write(kBlanks.data(), static_cast<std::streamsize>(now));
    left -= now;
  }
}

void JsonWriter::Open(char open, char close) {
  Separate();
  out_ << open;
  levels_.push_back(Level{close});
}

void JsonWriter::End() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (!level.empty) {
    out_ << '\n';
    Indent(levels_.size());
  }
  out_ << level.close;
}

void JsonWriter::Key(std::string_view key) {
  Separate();
  WriteText(out_, key, ": ", scratch_);
  afterKey_ = true;
}

void JsonWriter::Value(const Json& value) {
  Separate();
  if (value.is_string()) {
    WriteText(out_, value.get_ref<const std::string&>(), {}, scratch_);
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

void JsonWriter::Value(std::string_view text) {
  Separate();
  WriteText(out_, text, {}, scratch_);
}

void JsonWriter::Value(bool flag) {
  Separate();
  out_ << (flag ? "true" : "false");
}

void JsonWriter::WriteNumber(std::int64_t number) {
  Separate();
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  out_.write(digits, end - digits);
}

void JsonWriter::WriteNumber(std::uint64_t number) {
  Separate();
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
  out_.write(digits, end - digits);
}

void JsonWriter::Value(const std::vector<std::string>& texts) {
  if (texts.empty()) {
    Separate();
    out_ << "[]";
    return;
  }
  BeginArray();
  for (const std::string& text : texts) Value(std::string_view(text));
  End();
}

}  // namespace velmora::dupwiz
