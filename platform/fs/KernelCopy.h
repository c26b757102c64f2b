#pragma once

namespace velmora::fs {

// Appends everything from the open file source onwards to the open file
// target with the kernel's copy; the bytes never pass through this process.
// Throws std::system_error.
void CopyContent(int source, int target);

}  // namespace velmora::fs
