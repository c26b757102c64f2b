#include <optional>
#include <unordered_map>

#include "files/DocumentType.h"
#include "files/OptionSource.h"
#include "files/WindowsPath.h"
#include "naming/NewNames.h"
#include "wizard/ComponentTable.h"

namespace velmora {

namespace {

// The rows of the plan: the components, then the drawings.
std::vector<PlannedTarget> PlannedRows(const ComponentTable& table) {
  std::vector<PlannedTarget> rows;
  rows.reserve(table.NewPaths.size() + table.DrawingNewPaths.size());
  // Component i is KeptUids element i once the naming step has succeeded.
  for (std::size_t i = 0; i < table.NewPaths.size() && i < table.KeptUids.size(); ++i)
    rows.push_back({table.NewPaths[i], table.KeptUids[i]});
  for (std::size_t i = 0; i < table.DrawingNewPaths.size(); ++i)
    rows.push_back({table.DrawingNewPaths[i], table.DrawingUids[i]});
  return rows;
}

std::string RepeatedPathMessage(const PlannedTarget& first, const PlannedTarget& second) {
  return "The new path  " + second.path + "  is planned for two documents (unique IDs " + first.uid + " and " +
         second.uid + ") ";
}

std::string RepeatedIdMessage(std::string_view idField, const std::string& id, const PlannedTarget& first,
                              const PlannedTarget& second) {
  return "The " + std::string(idField) + "  " + id + "  is planned for two documents: " + first.path + " (unique ID " +
         first.uid + ") and " + second.path + " (unique ID " + second.uid + ") ";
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

}  // namespace

std::string FindRepeatedNewPath(const ComponentTable& table) { return FindRepeatedNewPath(PlannedRows(table)); }

std::string FindRepeatedNewId(const ComponentTable& table, std::string_view idField, OptionSource& options) {
  return FindRepeatedNewId(PlannedRows(table), idField, options);
}

std::string FindRepeatedNewPath(const std::vector<PlannedTarget>& rows) {
  // Paths are compared as the file system sees them: "A.SLDPRT" and
  // "a.sldprt" are one target on Windows, and so are "C:\N\X\..\A.SLDPRT"
  // and "C:\N\A.SLDPRT".
  std::unordered_map<std::string, std::size_t> firstRowOfPath;
  firstRowOfPath.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto [at, inserted] = firstRowOfPath.emplace(ComparablePath(rows[i].path), i);
    if (!inserted) return RepeatedPathMessage(rows[at->second], rows[i]);
  }
  return "0";
}

std::string FindRepeatedNewId(const std::vector<PlannedTarget>& rows, std::string_view idField, OptionSource& options) {
  OptionsAskedOnce askedOnce(options);
  // The kind's code, a NUL and the ID: the host keeps IDs apart by kind.
  std::unordered_map<std::string, std::size_t> firstRowOfId;
  firstRowOfId.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string id = FileBaseName(rows[i].path);
    std::string key = GetDocumentType(rows[i].path, askedOnce).code;
    key.push_back('\0');
    key += id;
    const auto [at, inserted] = firstRowOfId.emplace(std::move(key), i);
    if (!inserted) return RepeatedIdMessage(idField, id, rows[at->second], rows[i]);
  }
  return "0";
}

}  // namespace velmora
