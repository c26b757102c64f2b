#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/DocumentType.h"
#include "files/OptionSource.h"
#include "files/WindowsPath.h"
#include "naming/NewNames.h"
#include "wizard/ComponentTable.h"

namespace velmora {

namespace {

// One row of the plan as the checks read it, pointing into the table or
// the rows given: a large plan is not copied for them.
struct TargetView {
  std::string_view path;
  std::string_view uid;
};

// The rows of the plan: the components, then the drawings.
std::vector<TargetView> PlannedRows(const ComponentTable& table) {
  std::vector<TargetView> rows;
  rows.reserve(table.NewPaths.size() + table.DrawingNewPaths.size());
  // Component i is KeptUids element i once the naming step has succeeded.
  for (std::size_t i = 0; i < table.NewPaths.size() && i < table.KeptUids.size(); ++i)
    rows.push_back({table.NewPaths[i], table.KeptUids[i]});
  for (std::size_t i = 0; i < table.DrawingNewPaths.size(); ++i)
    rows.push_back({table.DrawingNewPaths[i], table.DrawingUids[i]});
  return rows;
}

std::vector<TargetView> Views(const std::vector<PlannedTarget>& targets) {
  std::vector<TargetView> rows;
  rows.reserve(targets.size());
  for (const PlannedTarget& target : targets) rows.push_back({target.path, target.uid});
  return rows;
}

// The first row whose key (keyOf(row)) an earlier row has, and the first of
// those earlier rows; none when the keys are distinct. The rows are sorted
// by their keys' hashes and only rows of one hash are compared: a number or
// two a row, not a copy of every key.
template <typename KeyOf>
std::optional<std::pair<std::size_t, std::size_t>> FirstRepeat(std::size_t count, KeyOf keyOf) {
  std::vector<std::pair<std::size_t, std::size_t>> hashes;  // a key's hash and its row
  hashes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) hashes.emplace_back(std::hash<std::string>{}(keyOf(i)), i);
  std::sort(hashes.begin(), hashes.end());
  std::optional<std::pair<std::size_t, std::size_t>> first;
  for (std::size_t begin = 0, end = 0; begin < hashes.size(); begin = end) {
    end = begin + 1;
    while (end < hashes.size() && hashes[end].first == hashes[begin].first) ++end;
    // The rows of one hash lie in their order: the first that repeats an
    // earlier one is the group's, and the first it repeats is its first.
    bool found = false;
    for (std::size_t x = begin + 1; x < end && !found; ++x) {
      const std::string key = keyOf(hashes[x].second);
      for (std::size_t y = begin; y < x && !found; ++y) {
        if (keyOf(hashes[y].second) != key) continue;
        found = true;
        if (!first || hashes[x].second < first->second) first.emplace(hashes[y].second, hashes[x].second);
      }
    }
  }
  return first;
}

std::string RepeatedPathMessage(const TargetView& first, const TargetView& second) {
  return "The new path  " + std::string(second.path) + "  is planned for two documents (unique IDs " +
         std::string(first.uid) + " and " + std::string(second.uid) + ") ";
}

std::string RepeatedIdMessage(std::string_view idField, const std::string& id, const TargetView& first,
                              const TargetView& second) {
  return "The " + std::string(idField) + "  " + id + "  is planned for two documents: " + std::string(first.path) +
         " (unique ID " + std::string(first.uid) + ") and " + std::string(second.path) + " (unique ID " +
         std::string(second.uid) + ") ";
}

// The options of one check: every row's kind needs the same answer, so the
// host is asked once.
class OptionsAskedOnce : public OptionSource {
 public:
  explicit OptionsAskedOnce(OptionSource& options) : options_(options) {}
  std::optional<std::string> GetOption(std::string_view name) override {
    auto known = answers_.find(std::string(name));
    if (known == answers_.end()) known = answers_.emplace(std::string(name), options_.GetOption(name)).first;
    return known->second;
  }

 private:
  OptionSource& options_;
  std::unordered_map<std::string, std::optional<std::string>> answers_;
};

std::string RepeatedNewPath(const std::vector<TargetView>& rows) {
  // Paths are compared as the file system sees them: "A.SLDPRT" and
  // "a.sldprt" are one target on Windows, and so are "C:\N\X\..\A.SLDPRT"
  // and "C:\N\A.SLDPRT".
  const auto repeat = FirstRepeat(rows.size(), [&rows](std::size_t i) { return ComparablePath(rows[i].path); });
  return repeat ? RepeatedPathMessage(rows[repeat->first], rows[repeat->second]) : "0";
}

std::string RepeatedNewId(const std::vector<TargetView>& rows, std::string_view idField, OptionSource& options) {
  OptionsAskedOnce askedOnce(options);
  // The kind's code, a NUL and the ID: the host keeps IDs apart by kind.
  const auto key = [&rows, &askedOnce](std::size_t i) {
    std::string kindAndId = GetDocumentType(rows[i].path, askedOnce).code;
    kindAndId.push_back('\0');
    kindAndId += FileBaseName(rows[i].path);
    return kindAndId;
  };
  const auto repeat = FirstRepeat(rows.size(), key);
  if (!repeat) return "0";
  return RepeatedIdMessage(idField, FileBaseName(rows[repeat->second].path), rows[repeat->first], rows[repeat->second]);
}

}  // namespace

std::string FindRepeatedNewPath(const ComponentTable& table) { return RepeatedNewPath(PlannedRows(table)); }

std::string FindRepeatedNewId(const ComponentTable& table, std::string_view idField, OptionSource& options) {
  return RepeatedNewId(PlannedRows(table), idField, options);
}

std::string FindRepeatedNewPath(const std::vector<PlannedTarget>& rows) { return RepeatedNewPath(Views(rows)); }

std::string FindRepeatedNewId(const std::vector<PlannedTarget>& rows, std::string_view idField, OptionSource& options) {
  return RepeatedNewId(Views(rows), idField, options);
}

}  // namespace velmora
