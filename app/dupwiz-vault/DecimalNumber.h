#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace velmora::vault {

// Whole numbers on the command line are decimal, leading zeros and all: CLI11
// alone reads 01000 as octal and 0x10 as hexadecimal. A transform, so that it
// runs before the option's range check and its conversion.
inline CLI::Validator DecimalNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (text.size() == sign || text.find_first_not_of("0123456789", sign) != std::string::npos)
          return "\"" + text + "\" is not a decimal whole number";
        const std::size_t first = text.find_first_not_of('0', sign);
        text = text.substr(0, sign) + (first == std::string::npos ? "0" : text.substr(first));
        return {};
      },
      "", "DECIMAL");
}

}  // namespace velmora::vault
