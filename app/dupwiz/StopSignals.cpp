#include "StopSignals.h"

namespace velmora::dupwiz {

namespace {

// A handler may only set a flag of this type: all the rest is done by the run.
volatile std::sig_atomic_t caught = 0;

extern "C" void NoteSignal(int signal) { caught = signal; }

}  // namespace

StopSignals::StopSignals() {
  caught = 0;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // A system call it interrupts is carried on: the run stops at its own check.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &interrupt_);
  sigaction(SIGTERM, &action, &terminate_);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &interrupt_, nullptr);
  sigaction(SIGTERM, &terminate_, nullptr);
}

bool StopSignals::Requested() const { return caught != 0; }

int StopSignals::ExitStatus() const { return caught == 0 ? 0 : 128 + caught; }

}  // namespace velmora::dupwiz
