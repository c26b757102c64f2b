/*
 * Parses PHASE:N once, then counts the passes made since that phase was entered and kills the
 * process at the Nth. Enter must come before the passes it should count, since it sets the count
 * to zero.
 */
#include "journal/KillSwitch.h"

#include <fmt/format.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace velmora::journal {

namespace {

constexpr const char* kVariable = "VELMORA_TEST_KILL_AT";

std::string_view Setting() {
  const char* value = std::getenv(kVariable);
  return value ? value : "";
}

}  // namespace

KillSwitch::KillSwitch() : KillSwitch(Setting()) {}

KillSwitch::KillSwitch(std::string_view setting) {
  if (setting.empty()) return;
  const std::size_t colon = setting.find(':');
  const std::string_view phase = setting.substr(0, colon);
  const std::string_view number = colon == std::string_view::npos ? "" : setting.substr(colon + 1);
  long count = 0;
  // "copy" without a number fails here because the text is empty; "copy:3x" stops at the "x", so
  // end falls short.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
  if ((phase != "copy" && phase != "references" && phase != "registration") || error != std::errc() ||
      end != number.data() + number.size() || count < 1)
    throw std::invalid_argument(fmt::format("{}={} is not PHASE:N (PHASE copy, references or registration; N from 1)",
                                            kVariable, setting));
  phase_ = phase;
  count_ = count;
}

void KillSwitch::Enter(std::string_view phase) {
  current_ = phase;
  passed_ = 0;
}

void KillSwitch::Pass() {
  if (!Armed() || current_ != phase_) return;
  // SIGKILL cannot be caught, so no destructor or End runs. With N = 3 two passes go through.
  if (++passed_ == count_) std::raise(SIGKILL);
}

}  // namespace velmora::journal
