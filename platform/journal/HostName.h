#pragma once

#include <string>

namespace velmora::journal {

// The name of the machine this process runs on (gethostname), which a
// journal records so that no other machine takes its run for a dead one.
// Throws JournalError when the system cannot tell it.
std::string HostName();

}  // namespace velmora::journal
