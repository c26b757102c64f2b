/*
 * Appends a relative name to a host folder by plain text joining.
 */
#include "files/HostPath.h"

#include <algorithm>

namespace velmora {

HostPath HostPath::Join(std::string_view relative) const {
  std::string tail(relative);
  std::replace(tail.begin(), tail.end(), '\\', '/');
  // For a tail of separators alone the search gives npos, and erase empties it.
  tail.erase(0, tail.find_first_not_of('/'));
  if (tail.empty()) return *this;
  std::string joined = text_;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  return HostPath(joined + tail);
}

}  // namespace velmora
