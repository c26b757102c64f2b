#include "duplication/PlanCreations.h"

#include <algorithm>
#include <set>
#include <string>

#include "files/FileServices.h"
#include "files/PathParts.h"
#include "form/ListView.h"
#include "naming/ResultLists.h"
#include "text/UpperCaseKey.h"

namespace velmora {

namespace {

// The directory a level lies in: "C:\NEW\" for "C:\NEW\S\"; "" for a root.
std::string ParentLevel(const std::string& level) { return DirectoryPart(level.substr(0, level.size() - 1)); }

// A drive prefix such as "C:\" is never made.
constexpr std::size_t kRootLength = 3;

}  // namespace

std::vector<PlannedCreation> PlanCreations(const FileServices& files, const ListView& rows) {
  std::vector<PlannedCreation> plan;
  std::set<std::string> planned;
  for (std::size_t k = 1; k <= rows.RowCount(); ++k) {
    const std::string newPath = rows.Row(k).text;
    std::vector<std::string> missing;
    // A Windows path names one directory whatever its case.
    for (std::string level = DirectoryPart(newPath);
         level.size() > kRootLength && !planned.count(UpperCaseKey(level)) && !files.DirectoryExists(level);
         level = ParentLevel(level))
      missing.push_back(level);
    // Found innermost first; made outermost first.
    std::reverse(missing.begin(), missing.end());
    for (const std::string& level : missing) {
      planned.insert(UpperCaseKey(level));
      plan.push_back({level, ""});
    }
    plan.push_back({newPath, SourcePathOfRow(rows, k)});
  }
  return plan;
}

}  // namespace velmora
