#include <fmt/format.h>

#include <algorithm>

#include "pdm/DocumentQueries.h"
#include "pdm/PhysicalNames.h"
#include "pdm/SqlIdentifier.h"

namespace velmora {

namespace {

// The query text; the unique ID is its one parameter, so one text serves
// every document. It must be a number all the same. With kinds, every kind of
// parent is read with its kind and the list is applied to the rows, so that
// the callers' kind lists share one statement (and a run's snapshot reads it
// once a document).
std::string ParentsQuery(const PhysicalNames& names, std::string_view uniqueId, bool withKind) {
  const std::string& d = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
  const std::string& pc = RequireTableName(names.parentChildTable, "NAME_PARENT_CHILD_TABLE");
  const std::string uid = d + "." + RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
  const std::string id = d + "." + RequireIdentifier(names.fieldId, "NAME_FIELD_ID");
  const std::string parent = pc + "." + RequireIdentifier(names.fieldParentUniqueId, "NAME_FIELD_PARENT_UNIQUE_ID");
  const std::string child = pc + "." + RequireIdentifier(names.fieldChildUniqueId, "NAME_FIELD_CHILD_UNIQUE_ID");
  if (!IsUniqueIdNumber(uniqueId)) throw DatabaseError(fmt::format("'{}' is not a document unique ID", uniqueId));
  const std::string kind = withKind ? "  , " + d + "." + RequireIdentifier(names.fieldT, "NAME_FIELD_T") : "";
  return "SELECT DISTINCT " + uid + "  , " + id + kind + "  FROM " + d + "  INNER JOIN " + pc + " ON (  " + uid + "=" +
         parent + " ) WHERE " + child + "=?";
}

// The kinds of a kind list such as "'A','D','P'"; empty for every kind.
std::vector<std::string_view> KindsOf(std::string_view typeList) {
  std::vector<std::string_view> kinds;
  while (!typeList.empty()) {
    const std::size_t comma = typeList.find(',');
    std::string_view kind = typeList.substr(0, comma);
    while (!kind.empty() && kind.front() == ' ') kind.remove_prefix(1);
    while (!kind.empty() && kind.back() == ' ') kind.remove_suffix(1);
    if (kind.size() < 2 || kind.front() != '\'' || kind.back() != '\'' ||
        kind.substr(1, kind.size() - 2).find('\'') != std::string_view::npos)
      throw DatabaseError(fmt::format("'{}' is not a list of document kinds", typeList));
    kinds.push_back(kind.substr(1, kind.size() - 2));
    if (comma == std::string_view::npos) break;
    typeList.remove_prefix(comma + 1);
  }
  return kinds;
}

}  // namespace

std::string GetDocumentParents(DatabaseConnection& run, const PhysicalNames& names, std::string_view uniqueId,
                               std::string_view typeList, std::string& lastParentUid, int& counter,
                               std::vector<std::string>& list) {
  const std::vector<std::string_view> kinds = KindsOf(typeList);
  const std::string sql = ParentsQuery(names, uniqueId, !kinds.empty());
  const auto rows = run.Execute(sql, {std::int64_t{*UniqueIdValue(uniqueId)}});
  std::string lastParentId;
  bool any = false;
  while (rows->Next()) {
    if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), rows->Value(2)) == kinds.end()) continue;
    any = true;
    ++counter;
    lastParentId = rows->Value(1);
    lastParentUid = CanonicalUniqueId(rows->Value(0));
    list.resize(static_cast<std::size_t>(counter) + 1);
    list[static_cast<std::size_t>(counter)] = lastParentUid;
  }
  if (!any) counter = 0;
  return lastParentId;
}

}  // namespace velmora
