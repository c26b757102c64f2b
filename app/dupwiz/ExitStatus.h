#pragma once

namespace velmora::dupwiz {

// The exit statuses of dupwiz. A duplication stopped by SIGINT or SIGTERM
// ends with 128 + the signal (130, 143), as a shell reports a process the
// signal ended (StopSignals).
enum ExitStatus : int {
  kExitOpened = 0,   // the wizard opened on the selected document
  kExitFailed = 1,   // the run the command started failed (simulate: the simulation)
  kExitUsage = 2,    // bad usage, or an installation or platform that cannot be used
  kExitRefused = 3,  // the start was refused: no usable selection
};

}  // namespace velmora::dupwiz
