#include "journal/HostName.h"

#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "journal/JournalRecord.h"

namespace velmora::journal {

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0)
    throw JournalError(fmt::format("Cannot tell the name of this machine: {}", std::strerror(errno)));
  return name;
}

}  // namespace velmora::journal
