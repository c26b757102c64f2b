#pragma once

#include <string>

namespace velmora::journal {

// The name of the machine this process runs on (gethostname), which a
// journal and a session folder record so that no other machine takes their
// run or session for a dead one. Throws JournalError when the system cannot
// tell it.
std::string HostName();

}  // namespace velmora::journal
