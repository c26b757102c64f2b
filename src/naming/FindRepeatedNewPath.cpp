#include <unordered_map>

#include "text/UpperCaseKey.h"
#include "wizard/ComponentTable.h"
#include "naming/NewNames.h"

namespace velmora {

namespace {

// One planned row: its new path and the document it copies.
struct PlannedRow {
  const std::string& path;
  const std::string& uid;
};

std::string RepeatedPathMessage(const PlannedRow& first, const PlannedRow& second) {
  return "The new path  " + second.path + "  is planned for two documents (unique IDs " + first.uid + " and " +
         second.uid + ") ";
}

}  // namespace

std::string FindRepeatedNewPath(const ComponentTable& table) {
  std::vector<PlannedRow> rows;
  rows.reserve(table.NewPaths.size() + table.DrawingNewPaths.size());
  // Component i is KeptUids element i once the naming step has succeeded.
  for (std::size_t i = 0; i < table.NewPaths.size() && i < table.KeptUids.size(); ++i)
    rows.push_back({table.NewPaths[i], table.KeptUids[i]});
  for (std::size_t i = 0; i < table.DrawingNewPaths.size(); ++i)
    rows.push_back({table.DrawingNewPaths[i], table.DrawingUids[i]});

  // Windows file names ignore letter case, so "A.SLDPRT" and "a.sldprt" are one target.
  std::unordered_map<std::string, std::size_t> firstRowOfPath;
  firstRowOfPath.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [at, inserted] = firstRowOfPath.emplace(UpperCaseKey(rows[i].path), i);
    if (!inserted) return RepeatedPathMessage(rows[at->second], rows[i]);
  }
  return "0";
}

}  // namespace velmora
