/*
 * Parses a setting into a phase, a count and a signal, and raises that signal in this process when
 * the count is reached. Enter names the current phase and zeroes the count that Pass keeps, while
 * BeforeSync has a count of its own that runs on across phases. An empty setting leaves count_ at
 * 0, and then neither of them counts.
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
  std::string_view number = colon == std::string_view::npos ? "" : setting.substr(colon + 1);
  const std::size_t second = number.find(':');
  // Taken before number is cut at the second colon: "copy:3:INT" gives copy, 3 and INT, while
  // "copy:3" falls back to KILL.
  const std::string_view signal = second == std::string_view::npos ? "KILL" : number.substr(second + 1);
  number = number.substr(0, second);
  long count = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
  if ((phase != "copy" && phase != "references" && phase != "registration" && phase != "undo" && phase != "sync") ||
      error != std::errc() || end != number.data() + number.size() || count < 1 ||
      (signal != "KILL" && signal != "INT" && signal != "TERM"))
    throw std::invalid_argument(fmt::format(
        "{}={} is not PHASE:N or PHASE:N:SIGNAL (PHASE copy, references, registration, undo or sync; N from 1; "
        "SIGNAL INT or TERM)",
        kVariable, setting));
  phase_ = phase;
  count_ = count;
  signal_ = signal == "INT" ? SIGINT : signal == "TERM" ? SIGTERM : SIGKILL;
}

void KillSwitch::Enter(std::string_view phase) {
  current_ = phase;
  passed_ = 0;
}

void KillSwitch::Pass() {
  if (!Armed() || current_ != phase_) return;
  // Tested for equality, so a process that handles SIGINT or SIGTERM is not signalled again by
  // later calls in the same phase.
  if (++passed_ == count_) std::raise(signal_);
}

void KillSwitch::BeforeSync() {
  if (!Armed() || phase_ != "sync") return;
  if (++synced_ == count_) std::raise(signal_);
}

}  // namespace velmora::journal
