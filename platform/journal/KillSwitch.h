#pragma once

#include <string>
#include <string_view>

namespace velmora::journal {

// A testing aid that ends the process with SIGKILL at a chosen point of a
// duplication, as a crash would. It is armed only by the environment variable
// VELMORA_TEST_KILL_AT=PHASE:N (PHASE one of copy, references, registration;
// N counted from 1): the process is killed at the Nth journal write or file
// operation since the duplication entered PHASE. Unset, it does nothing.
class KillSwitch {
 public:
  // Reads VELMORA_TEST_KILL_AT; throws std::invalid_argument for a value that
  // is not PHASE:N.
  KillSwitch();
  explicit KillSwitch(std::string_view setting);

  bool Armed() const { return count_ > 0; }
  // The duplication enters phase; counting starts again.
  void Enter(std::string_view phase);
  // One journal write or file operation is about to happen.
  void Pass();

 private:
  std::string phase_;    // the phase to kill in
  long count_ = 0;       // 0: disarmed
  std::string current_;  // the phase the duplication is in
  long passed_ = 0;
};

}  // namespace velmora::journal
