#include <fmt/format.h>

#include "pdm/DocumentQueries.h"
#include "pdm/PhysicalNames.h"
#include "pdm/SqlIdentifier.h"

namespace velmora {

namespace {

// The query text; the unique ID is its one parameter, so one text serves
// every document. It must be a number all the same.
std::string ParentsQuery(const PhysicalNames& names, std::string_view uniqueId, std::string_view typeList) {
  const std::string& d = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
  const std::string& pc = RequireTableName(names.parentChildTable, "NAME_PARENT_CHILD_TABLE");
  const std::string uid = d + "." + RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
  const std::string id = d + "." + RequireIdentifier(names.fieldId, "NAME_FIELD_ID");
  const std::string parent = pc + "." + RequireIdentifier(names.fieldParentUniqueId, "NAME_FIELD_PARENT_UNIQUE_ID");
  const std::string child = pc + "." + RequireIdentifier(names.fieldChildUniqueId, "NAME_FIELD_CHILD_UNIQUE_ID");
  if (!IsUniqueIdNumber(uniqueId)) throw DatabaseError(fmt::format("'{}' is not a document unique ID", uniqueId));

  std::string sql = "SELECT DISTINCT " + uid + "  , " + id + "  FROM " + d + "  INNER JOIN " + pc + " ON (  " + uid +
                    "=" + parent + " ) WHERE " + child + "=?";
  if (!typeList.empty()) {
    const std::string kind = d + "." + RequireIdentifier(names.fieldT, "NAME_FIELD_T");
    sql += " AND " + kind + " IN (" + std::string(typeList) + ")";
  }
  return sql;
}

}  // namespace

std::string GetDocumentParents(DatabaseConnection& run, const PhysicalNames& names, std::string_view uniqueId,
                               std::string_view typeList, std::string& lastParentUid, int& counter,
                               std::vector<std::string>& list) {
  const std::string sql = ParentsQuery(names, uniqueId, typeList);
  const auto rows = run.Execute(sql, {std::int64_t{*UniqueIdValue(uniqueId)}});
  std::string lastParentId;
  bool any = false;
  while (rows->Next()) {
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
