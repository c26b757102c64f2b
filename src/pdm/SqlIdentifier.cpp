/*
 * Decides which texts may go into a statement as names and which count as a unique ID. The two
 * Require functions run the matching test and hand the same name back, or end in one shared throw.
 * CanonicalUniqueId builds on UniqueIdValue, so one parse settles both validity and form.
 */
#include "pdm/SqlIdentifier.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include <fmt/format.h>

#include "pdm/Database.h"
#include "text/TrimBlanks.h"

namespace velmora {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void RefuseName(const std::string& name, std::string_view what) {
  throw DatabaseError(fmt::format("{} is not a valid table/field name: '{}'", what, name));
}

}  // namespace

bool IsPlainIdentifier(std::string_view name) {
  // The empty test comes first because front() on an empty view is undefined.
  if (name.empty() || IsAsciiDigit(name.front())) return false;
  for (const char c : name) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
  }
  return true;
}

bool IsTableName(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) return IsPlainIdentifier(name);
  // A second dot fails the right-hand test, so "a.b.c" is refused; "main." fails on its empty
  // part.
  return IsPlainIdentifier(name.substr(0, dot)) && IsPlainIdentifier(name.substr(dot + 1));
}

const std::string& RequireIdentifier(const std::string& name, std::string_view what) {
  if (!IsPlainIdentifier(name)) RefuseName(name, what);
  return name;
}

const std::string& RequireTableName(const std::string& name, std::string_view what) {
  if (!IsTableName(name)) RefuseName(name, what);
  return name;
}

std::optional<std::int32_t> UniqueIdValue(std::string_view padded) {
  const std::string_view text = TrimBlanks(padded);
  std::string_view digits = text;
  // Only one sign is taken off: "+-5" leaves "-5", whose "-" fails the digit loop.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    if (!IsAsciiDigit(c)) return std::nullopt;
  }
  // from_chars takes a leading "-" but no "+".
  const std::string_view number = text.front() == '+' ? digits : text;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // "2147483648" is all digits but overflows, so error is set and no value comes back.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::string CanonicalUniqueId(std::string_view text) {
  const std::optional<std::int32_t> number = UniqueIdValue(text);
  return number ? std::to_string(*number) : std::string(text);
}

}  // namespace velmora
