#include "structure/ComponentFilter.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "pdm/SqlIdentifier.h"
#include "structure/RegexTest.h"
#include "text/TrimBlanks.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// Whether any non-empty pattern was tested, and whether one of them matched
// (the search stops there).
struct PatternVerdict {
  bool tested = false;
  bool matched = false;
};

PatternVerdict TestPatterns(const std::vector<std::string>& patterns, const std::string& id, PatternCache& cache) {
  PatternVerdict verdict;
  for (const std::string& pattern : patterns) {
    if (pattern.empty()) continue;
    verdict.tested = true;
    if (cache.Test(pattern, id)) {
      verdict.matched = true;
      break;
    }
  }
  return verdict;
}

// The database-value filter: nothing when it is off or a text is empty,
// otherwise whether the column holds the value exactly.
std::optional<bool> ValueMatches(WizardContext& ctx, const std::string& uid) {
  const WizardSettings& settings = ctx.Settings;
  if (!settings.useDatabaseFilter.On() || settings.databaseFilterField.empty() ||
      settings.databaseFilterValue.empty()) {
    return std::nullopt;
  }
  return settings.databaseFilterValue == ctx.channel.FetchByUid(uid, settings.databaseFilterField);
}

// Folder text compared as Windows compares it: either separator, any case.
std::string FolderKey(std::string_view folder) {
  std::string key = UpperCaseKey(folder);
  std::replace(key.begin(), key.end(), '/', '\\');
  if (key.empty() || key.back() != '\\') key += '\\';
  return key;
}

}  // namespace

bool InLibraryFolder(WizardContext& ctx, const std::string& uid) {
  const std::vector<std::string>& folders = ctx.services.libraryFolders;
  if (folders.empty()) return false;
  const std::string directory = FolderKey(ctx.channel.FetchByUid(uid, ctx.physicalNames.fieldFileDirectory));
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return directory.rfind(FolderKey(folder), 0) == 0; });
}

namespace {

// The user's filters: the filter patterns when it holds a line,
// otherwise the database-value filter.
bool FilteredByTheUser(WizardContext& ctx, const std::string& uid, PatternCache& patterns) {
  const WizardSettings& settings = ctx.Settings;
  if (settings.filterPatterns.empty() && settings.useDatabaseFilter == false) return false;

  const std::string id = ctx.channel.FetchByUid(uid, ctx.physicalNames.fieldId);
  if (settings.filterMatch != FilterMatch::RemoveMatching && settings.filterMatch != FilterMatch::KeepMatching)
    return false;
  const bool removeMatching = settings.filterMatch == FilterMatch::RemoveMatching;
  if (!settings.filterPatterns.empty()) {
    const PatternVerdict verdict = TestPatterns(settings.filterPatterns, id, patterns);
    return removeMatching ? verdict.matched : verdict.tested && !verdict.matched;
  }
  const std::optional<bool> matches = ValueMatches(ctx, uid);
  if (!matches) return false;
  return removeMatching ? *matches : !*matches;
}

// Whether a candidate stays out of the duplication, and why: when it lies in
// a library folder, and else by the filter patterns when it holds a line,
// otherwise by the database-value filter. The top document is never filtered
// out. Throws PatternError for a bad pattern.
std::optional<KeptReason> KeptOut(WizardContext& ctx, const std::string& uid, PatternCache& patterns) {
  const std::optional<std::int32_t> number = UniqueIdValue(uid);
  if (number && number == UniqueIdValue(ctx.TopDocumentUid)) return std::nullopt;
  if (InLibraryFolder(ctx, uid)) return KeptReason::LibraryFolder;
  if (FilteredByTheUser(ctx, uid, patterns)) return KeptReason::Filter;
  return std::nullopt;
}

}  // namespace

int SplitByFilter(WizardContext& ctx, const std::vector<std::string>& candidates, std::vector<std::string>& keptUids,
                  std::vector<std::string>& filteredUids, int& keptCount, std::vector<KeptReason>* reasons) {
  int filteredCount = 0;
  keptCount = 0;
  PatternCache patterns;
  // A selection may name a document twice (the tree click appends): a second
  // plan of it would give two rows with one target.
  std::unordered_set<std::int32_t> taken;
  for (const std::string& entry : candidates) {
    const std::optional<std::int32_t> number = UniqueIdValue(entry);
    if (!number || !taken.insert(*number).second) continue;
    std::string candidate(TrimBlanks(entry));
    if (const std::optional<KeptReason> reason = KeptOut(ctx, candidate, patterns)) {
      if (reasons != nullptr) reasons->push_back(*reason);
      filteredUids.push_back(std::move(candidate));
      ++filteredCount;
    } else {
      keptUids.push_back(std::move(candidate));
      ++keptCount;
    }
  }
  return filteredCount;
}

void RemoveFromSelection(WizardContext& ctx, const std::string& uid) {
  const std::optional<std::int32_t> removed = UniqueIdValue(uid);
  std::vector<std::string> kept;
  for (std::string& entry : ctx.SelectionList) {
    if (entry.empty()) continue;
    const std::optional<std::int32_t> number = UniqueIdValue(entry);
    // Numbers decide when both texts are IDs, so "12" removes " 0012 " as well; otherwise the
    // texts must be identical.
    const bool same = number && removed ? *number == *removed : entry == uid;
    if (!same) kept.push_back(std::move(entry));
  }
  ctx.SelectionList = std::move(kept);
}

}  // namespace velmora
