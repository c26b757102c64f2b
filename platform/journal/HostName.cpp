/*
 * Reads the host name into a zeroed buffer whose last byte gethostname is not given, so the text
 * stays terminated.
 */
#include "journal/HostName.h"

#include <limits.h>
#include <unistd.h>

namespace velmora::journal {

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace velmora::journal
