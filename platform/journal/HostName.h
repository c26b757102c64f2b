#pragma once

#include <string>

namespace velmora::journal {

// The name of this machine (gethostname), which the session folders and the
// duplication journals record: a lock tells whether their owner lives only
// on the machine that took it.
// Empty when the system gives none.
std::string HostName();

}  // namespace velmora::journal
