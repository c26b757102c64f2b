#pragma once

namespace velmora {

// The values the numeric settings take, as the parameter file stores them.

namespace filtermatch {  // FILTERMATCH
inline constexpr int kRemoveMatching = 1;
inline constexpr int kKeepMatching = 2;
}  // namespace filtermatch

namespace namingmode {  // GLOBALPREFIX
inline constexpr int kSuffix = 1;
inline constexpr int kPrefix = 2;
inline constexpr int kReplacement = 3;
}  // namespace namingmode

namespace copymode {  // GLOBALCOPYCOMPLETE
inline constexpr int kSelectedOnly = 1;
inline constexpr int kCompleteStructure = 2;
}  // namespace copymode

namespace targetmode {  // CREATEINNEWDIRECTORY
inline constexpr int kOriginalDirectories = 1;
inline constexpr int kNewRoot = 2;
}  // namespace targetmode

// The on/off settings (GLOBALUSEDBFILTER, GLOBALOPENASSEMBLY,
// GLOBALFLATSTRUCTURE, GLOBALUSELOCALCHECKEDOUT): 1 is on, anything else off.
inline constexpr int kSettingOn = 1;
inline constexpr int kSettingOff = 0;

}  // namespace velmora
