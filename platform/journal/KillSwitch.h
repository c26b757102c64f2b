#pragma once

#include <string>
#include <string_view>

namespace velmora::journal {

// A testing aid that ends the process with SIGKILL at a chosen point of a
// duplication, as a crash would. It is armed only by the environment variable
// VELMORA_TEST_KILL_AT=PHASE:N (PHASE one of copy, references, registration,
// undo, sync; N counted from 1): the process is killed at the Nth journal
// write or file operation since the duplication (or the undo of a finished
// one) entered PHASE, or, for sync, just before the Nth call of the process
// that makes something durable (a journal sync, the files' MakeDurable, the
// database's MakeCommitsDurable), which is where a power loss leaves the disk
// as it was after the call before.
// PHASE:N:INT and PHASE:N:TERM send SIGINT or SIGTERM there instead, as a
// user's Ctrl-C would. Unset, it does nothing.
class KillSwitch {
 public:
  // Reads VELMORA_TEST_KILL_AT; throws std::invalid_argument for a value that
  // is not PHASE:N or PHASE:N:SIGNAL.
  KillSwitch();
  explicit KillSwitch(std::string_view setting);

  bool Armed() const { return count_ > 0; }
  // The duplication enters phase; counting starts again.
  void Enter(std::string_view phase);
  // One journal write or file operation is about to happen.
  void Pass();
  // Something is about to be made durable.
  void BeforeSync();

 private:
  std::string phase_;    // the phase to kill in
  long count_ = 0;       // 0: disarmed
  std::string current_;  // the phase the duplication is in
  long passed_ = 0;
  long synced_ = 0;
  int signal_ = 0;  // the signal sent
};

}  // namespace velmora::journal
