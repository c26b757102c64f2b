#pragma once

#include <string>
#include <vector>

#include "wizard/SettingChoice.h"

namespace velmora {

// Which components a filter takes out of the copy.
enum class FilterMatch { RemoveMatching, KeepMatching };

// How a copy's new file name is made from its source's.
enum class NamingMode { Suffix, Prefix, Replace };

// Which components are copied.
enum class CopyScope { SelectedComponents, CompleteStructure };

// Where the copies go.
enum class TargetDirectories { Original, NewRoot };

// The user's choices. The defaults here are the ones a user without a
// parameter file starts with; src/startup reads and writes them under the
// parameter file's keys.
struct WizardSettings {
  // Regular-expression patterns on the document ID, one per line of
  // FilterEditBox; an empty line is an empty entry. The size is the count.
  std::vector<std::string> filterPatterns;
  SettingChoice<FilterMatch> filterMatch = FilterMatch::RemoveMatching;
  SettingChoice<NamingMode> namingMode = NamingMode::Suffix;
  // The suffix or the prefix.
  std::string affixText = "_Rev1";
  std::string replaceText;
  std::string replaceWithText;
  // The database-value filter: a component matches when its field holds the
  // value exactly.
  SettingToggle useDatabaseFilter = false;
  std::string databaseFilterField;
  std::string databaseFilterValue;
  SettingChoice<CopyScope> copyScope = CopyScope::CompleteStructure;
  // Open the new top document after the duplication.
  SettingToggle openAfterDuplication = true;
  // Under a new root directory: keep the original directory levels.
  SettingToggle keepDirectoryLevels = false;
  // Use the user's locally checked-out file where there is one.
  SettingToggle useLocalCheckedOut = false;
  SettingChoice<TargetDirectories> targetDirectories = TargetDirectories::Original;
  // The new root directory; when not empty it ends with "\".
  std::string newRootDirectory;
  // Physical field names carried over to the new documents (the items of
  // FieldsToRead). The size is the count.
  std::vector<std::string> fieldsToRead;

  bool operator==(const WizardSettings&) const = default;
};

}  // namespace velmora
