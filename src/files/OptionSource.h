#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Where PDM options are read from (the command channel).
class OptionSource {
 public:
  virtual ~OptionSource() = default;
  // The option's value, or no value when the query failed or the host has none.
  virtual std::optional<std::string> GetOption(std::string_view name) = 0;
};

}  // namespace velmora
