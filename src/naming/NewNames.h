#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wizard/WizardSettings.h"

namespace velmora {

class DatabaseConnection;
class OptionSource;
struct ComponentTable;
struct WizardContext;

// A planned copy's new full path (new directory followed by new file name) and
// its new file name. Both are empty when no new name could be generated.
struct NewName {
  std::string path;
  std::string fileName;
};

// The message of a replacement text that is not in a file name.
inline constexpr std::string_view kNoNewFileName =
    "A new file name could not be generated .\r\nPlease check the replacement string";

// The new name of the file fileName in directory (which ends with "\").
// The suffix mode puts affix before the last "." of the name (at its end when
// the name has no "."), any other mode puts it in front; when the settings'
// naming mode is the replacement the first exact-case replaceText is replaced
// by replaceWithText instead, provided the text occurs in the name in some
// letter case (an empty text occurs nowhere). A new root as the target with a
// newRootDirectory puts the copy below that root (with a "\" put after it when
// it has none): flat, or with the directory's levels after its first "\" when
// keepDirectoryLevels is on. Reads those settings itself; no side effects.
NewName BuildNewPath(const WizardSettings& settings, std::string_view directory, std::string_view fileName,
                     std::string_view affix, SettingChoice<NamingMode> namingMode,
                     SettingChoice<TargetDirectories> targetDirectories);

// The ID a copy will carry: the file name part of path (after the last "\")
// up to its last "."; the whole file name when it has no ".".
std::string FileBaseName(std::string_view path);

// Names the component uniqueId and its drawings and checks each new name
// against the disk and the database, appending to NewPaths, SourceFileNames,
// DrawingUids and DrawingNewPaths of the context's component table up to the
// first check that fails. A drawing already planned, or that is itself in
// KeptUids, is skipped. Every row, the failing ones and those after them
// included, goes to PlannedComponents and PlannedDrawings with its own first
// failure, so that one run tells every conflict. "0" on success, else the
// message of the first check that failed. Drawings are looked for on the
// run's connection, unless the top document is a drawing. Database and host
// failures propagate as exceptions.
// With checkOnly nothing but PlannedComponents and PlannedDrawings changes:
// what a run does after its first failure.
std::string PlanComponentCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view uniqueId,
                              std::string_view affix, SettingChoice<NamingMode> namingMode,
                              SettingChoice<TargetDirectories> targetDirectories, bool checkOnly = false);

// Reads on the run's snapshot, for the components uniqueIds at once, whether
// the IDs their copies will carry are taken (ReadLookups), so that their
// PlanComponentCopy runs no statement for it: the names are asked of the
// host as PlanComponentCopy asks them, without reporting a failed command
// (PlanComponentCopy sends it again). On any other connection it does
// nothing.
void ReadNewIdsAhead(WizardContext& ctx, DatabaseConnection& run, const std::vector<std::string_view>& uniqueIds,
                     std::string_view affix, SettingChoice<NamingMode> namingMode,
                     SettingChoice<TargetDirectories> targetDirectories);

// One row of a plan as the whole-plan checks see it: its new path and the
// unique ID of the document it copies.
struct PlannedTarget {
  std::string path;
  std::string uid;
};

// Whether two different documents are planned onto one target: two rows of
// the plan (components or drawings) whose new paths name one file as the file
// system sees them: without regard to case, as file names on Windows are, and
// after "." and ".." are resolved. "0" when every new path is distinct,
// else the message naming the path and both documents. Each document is
// planned once (a drawing of several named components included), so a repeat
// is always a real conflict. The run calls it after naming, before the lists
// are filled.
std::string FindRepeatedNewPath(const ComponentTable& table);
// The same check on the rows as they stand, in their order (the copy run's,
// after the user's edits).
std::string FindRepeatedNewPath(const std::vector<PlannedTarget>& rows);

// Whether two rows of the plan of one document kind would carry one new ID
// (FileBaseName of the new path), compared exactly, letter case included, as
// the PDM host compares IDs when it registers a copy: the second registration
// would be refused only after every file was written. A drawing may carry its
// model's ID, since IDs are unique only among documents of one kind. The kind
// is the one GetDocumentType gives the new path (options is asked at most
// once). "0" when no two rows collide, else the message naming both, with
// idField the physical name of the ID field. The run calls it after
// FindRepeatedNewPath.
std::string FindRepeatedNewId(const ComponentTable& table, std::string_view idField, OptionSource& options);
std::string FindRepeatedNewId(const std::vector<PlannedTarget>& rows, std::string_view idField, OptionSource& options);

}  // namespace velmora
