#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::dupwiz {

// Writes one JSON document as it is walked, with the very bytes that
// dump(2) of the whole document would give: indented by two, ": " after
// each key, "{}" and "[]" for what holds nothing; texts that are no UTF-8
// print as U+FFFD rather than failing. A large form is written without a
// tree of it in memory.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  // Opens an object or an array: the document, the value of the key given
  // last, or the next element of the array open.
  void BeginObject() { Open('{', '}'); }
  void BeginArray() { Open('[', ']'); }
  // Closes what was opened last.
  void End();
  // The key of the next member of the object open.
  void Key(std::string_view key);
  // A whole value in place: a leaf, or a small tree dumped at this depth.
  void Value(const nlohmann::ordered_json& value);
  // The leaves and lists a form holds by the thousand, written as the dump
  // writes them without a tree made of each first.
  void Value(std::string_view text);
  void Value(const std::string& text) { Value(std::string_view(text)); }
  void Value(const char* text) { Value(std::string_view(text)); }
  void Value(bool flag);
  template <std::integral N>
  requires(!std::same_as<N, bool> && !std::same_as<N, char>) void Value(N number) {
    if constexpr (std::signed_integral<N>) {
      WriteNumber(static_cast<std::int64_t>(number));
    } else {
      WriteNumber(static_cast<std::uint64_t>(number));
    }
  }
  void Value(const std::vector<std::string>& texts);
  template <typename T>
  void Member(std::string_view key, const T& value) {
    Key(key);
    Value(value);
  }

 private:
  struct Level {
    char close;
    bool empty = true;
  };
  // What comes before a key or an element: its separator and indentation.
  void Separate();
  void Open(char open, char close);
  void Indent(std::size_t depth);
  void WriteNumber(std::int64_t number);
  void WriteNumber(std::uint64_t number);

  std::ostream& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
  std::string scratch_;  // a text as it is written, its room kept
};

}  // namespace velmora::dupwiz
