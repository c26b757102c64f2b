#pragma once

#include <csignal>

namespace velmora::dupwiz {

// SIGINT and SIGTERM caught for as long as the object lives, so that a run
// they reach ends as a failure does (its copies removed, its journal closed)
// rather than as a crash: the handler only notes the signal, which the run
// asks for between documents (Requested). When the object goes, the signals
// are handled as before. One at a time in a process.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool Requested() const;
  // The exit status of a process ended by the signal caught (128 + its
  // number); 0 when none was.
  int ExitStatus() const;

 private:
  struct sigaction interrupt_ {};
  struct sigaction terminate_ {};
};

}  // namespace velmora::dupwiz
