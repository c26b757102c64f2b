#pragma once

#include <optional>
#include <type_traits>

namespace velmora {

// A setting that holds one of Value's values, or a number the parameter file
// held that names none of them. Such a number equals no value, so every test
// of a value is false for it, and it is kept as it was read, so the file is
// written back with it; choosing a value replaces it.
template <typename Value>
class SettingChoice {
 public:
  constexpr SettingChoice(Value value) : value_(value) {}
  // No number or other type turns into a value by conversion.
  template <typename Other>
  SettingChoice(Other) = delete;

  // The setting as a parameter file left it with a number of no value.
  static constexpr SettingChoice Unnamed(int number) {
    SettingChoice choice{Value{}};
    choice.unnamed_ = number;
    return choice;
  }

  // The value, or nothing for a number of no value.
  constexpr std::optional<Value> Named() const { return unnamed_ ? std::nullopt : std::optional<Value>(value_); }
  constexpr std::optional<int> UnnamedNumber() const { return unnamed_; }

  // An on/off setting is on only when it holds true.
  constexpr bool On() const requires std::is_same_v<Value, bool> { return *this == true; }

  friend constexpr bool operator==(const SettingChoice& choice, Value value) {
    return !choice.unnamed_ && choice.value_ == value;
  }
  constexpr bool operator==(const SettingChoice&) const = default;

 private:
  Value value_;
  std::optional<int> unnamed_;
};

// An on/off setting: on, off, or a number of neither.
using SettingToggle = SettingChoice<bool>;

}  // namespace velmora
