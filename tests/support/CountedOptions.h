#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "files/OptionSource.h"

namespace velmora::test {

// PDM options that answer every name with one value, with a count of the
// questions and the name last asked for.
class CountedOptions : public OptionSource {
 public:
  explicit CountedOptions(std::optional<std::string> value) : value_(std::move(value)) {}
  std::optional<std::string> GetOption(std::string_view name) override {
    ++asked;
    lastName = name;
    return value_;
  }
  int asked = 0;
  std::string lastName;

 private:
  std::optional<std::string> value_;
};

}  // namespace velmora::test
