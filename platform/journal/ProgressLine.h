#pragma once

#include <ostream>

#include "journal/RecoverRun.h"

namespace velmora::journal {

// A recovery's progress as one line on a terminal, rewritten in place each
// time the share done grows by a percent, and cleared when a run is done.
// The caller gives it only a stream that is a terminal.
RecoveryProgress ProgressLine(std::ostream& terminal);

}  // namespace velmora::journal
