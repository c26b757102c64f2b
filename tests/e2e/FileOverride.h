#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>

namespace velmora::test {

// Takes the privileges that let root ignore file permissions out of the
// bounding set of this test process, so every program it starts from now on
// meets read-only folders as any user does. The test process keeps them.
// False where the process may not change its bounding set.
inline bool WithoutFileOverrideForChildren() {
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
  }
  return true;
}

}  // namespace velmora::test
