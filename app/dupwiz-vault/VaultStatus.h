#pragma once

namespace velmora::vault {

// The exit statuses of dupwiz-vault besides 0.
inline constexpr int kProblemsFound = 1;  // verify found problems; recover left work for the next start
inline constexpr int kBadInput = 2;       // bad usage, or a folder, manifest or database that cannot be used

}  // namespace velmora::vault
