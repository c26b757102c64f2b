#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "pdm/BoundIdList.h"
#include "pdm/DocumentQueries.h"
#include "pdm/PhysicalNames.h"
#include "pdm/RunSnapshot.h"
#include "pdm/SqlIdentifier.h"

namespace velmora {

namespace {

// The query text; the unique ID is its one parameter, so one text serves
// every document (RequireUniqueId checks that it is a number all the same).
// With kinds, every kind of parent is read with its kind and the list is
// applied to the rows, so that the callers' kind lists share one statement
// (and a run's snapshot reads it once a document). Built in one string:
// every kept document asks for its parents several times.
std::string ParentsText(const PhysicalNames& names, bool withKind) {
  const std::string& d = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
  const std::string& pc = RequireTableName(names.parentChildTable, "NAME_PARENT_CHILD_TABLE");
  const std::string& uid = RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
  const std::string& id = RequireIdentifier(names.fieldId, "NAME_FIELD_ID");
  const std::string& parent = RequireIdentifier(names.fieldParentUniqueId, "NAME_FIELD_PARENT_UNIQUE_ID");
  const std::string& child = RequireIdentifier(names.fieldChildUniqueId, "NAME_FIELD_CHILD_UNIQUE_ID");
  const std::string* const kind = withKind ? &RequireIdentifier(names.fieldT, "NAME_FIELD_T") : nullptr;
  std::string sql;
  sql.reserve(96 + 5 * d.size() + 2 * pc.size() + 2 * uid.size() + id.size() + parent.size() + child.size() +
              (kind != nullptr ? kind->size() : 0));
  const auto qualified = [&sql](const std::string& table, const std::string& field) {
    sql.append(table).append(".").append(field);
  };
  sql.append("SELECT DISTINCT ");
  qualified(d, uid);
  sql.append("  , ");
  qualified(d, id);
  if (kind != nullptr) {
    sql.append("  , ");
    qualified(d, *kind);
  }
  sql.append("  FROM ").append(d).append("  INNER JOIN ").append(pc).append(" ON (  ");
  qualified(d, uid);
  sql.append("=");
  qualified(pc, parent);
  sql.append(" ) WHERE ");
  qualified(pc, child);
  sql.append("=?");
  return sql;
}

void RequireUniqueId(std::string_view uniqueId) {
  if (!IsUniqueIdNumber(uniqueId)) throw DatabaseError(fmt::format("'{}' is not a document unique ID", uniqueId));
}

std::string ParentsQuery(const PhysicalNames& names, std::string_view uniqueId, bool withKind) {
  std::string sql = ParentsText(names, withKind);
  RequireUniqueId(uniqueId);
  return sql;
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

// The parents of uniqueId, a number, by the statement sql, of the kinds
// given (every kind when none is).
template <typename Kinds>
std::string ParentsOf(DatabaseConnection& run, const std::string& sql, const Kinds& kinds, std::string_view uniqueId,
                      std::string& lastParentUid, int& counter, std::vector<std::string>& list) {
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

}  // namespace

std::string GetDocumentParents(DatabaseConnection& run, const PhysicalNames& names, std::string_view uniqueId,
                               std::string_view typeList, std::string& lastParentUid, int& counter,
                               std::vector<std::string>& list) {
  const std::vector<std::string_view> kinds = KindsOf(typeList);
  const std::string sql = ParentsQuery(names, uniqueId, !kinds.empty());
  return ParentsOf(run, sql, kinds, uniqueId, lastParentUid, counter, list);
}

std::string DocumentParentsQuery::Get(DatabaseConnection& run, std::string_view uniqueId, std::string& lastParentUid,
                                      int& counter, std::vector<std::string>& list) {
  if (!made_) {
    const std::vector<std::string_view> kinds = KindsOf(typeList_);
    sql_ = ParentsText(names_, !kinds.empty());
    kinds_.assign(kinds.begin(), kinds.end());
    made_ = true;
  }
  RequireUniqueId(uniqueId);
  return ParentsOf(run, sql_, kinds_, uniqueId, lastParentUid, counter, list);
}

void ReadDocumentParents(DatabaseConnection& run, const PhysicalNames& names,
                         const std::vector<std::string>& uniqueIds) {
  auto* const snapshot = dynamic_cast<RunSnapshot*>(&run);
  if (snapshot == nullptr) return;
  std::vector<std::int32_t> ids;
  std::unordered_set<std::int32_t> asked;
  for (const std::string& uniqueId : uniqueIds)
    if (const auto number = UniqueIdValue(uniqueId); number && asked.insert(*number).second) ids.push_back(*number);
  if (ids.empty()) return;
  const std::string& d = RequireTableName(names.documentTable, "NAME_DOCUMENT_TABLE");
  const std::string& pc = RequireTableName(names.parentChildTable, "NAME_PARENT_CHILD_TABLE");
  const std::string uid = d + "." + RequireIdentifier(names.fieldUniqueId, "NAME_FIELD_UNIQUE_ID");
  const std::string child = pc + "." + RequireIdentifier(names.fieldChildUniqueId, "NAME_FIELD_CHILD_UNIQUE_ID");
  const std::string head =
      "SELECT " + child + ", " + uid + ", " + d + "." + RequireIdentifier(names.fieldId, "NAME_FIELD_ID") + ", " + d +
      "." + RequireIdentifier(names.fieldT, "NAME_FIELD_T") + " FROM " + d + " INNER JOIN " + pc + " ON (" + uid + "=" +
      pc + "." + RequireIdentifier(names.fieldParentUniqueId, "NAME_FIELD_PARENT_UNIQUE_ID") + ") WHERE " + child +
      " IN (";
  // Each document's own statement, by its text and its one parameter.
  const std::string single = ParentsQuery(names, std::to_string(ids.front()), true);
  InIdBatches(ids, [&](const std::vector<std::int32_t>& batch) {
    const std::vector<SqlValue> params = BoundIds(batch);
    const auto rows = run.ReadOnce(head + IdListMarks(params.size()) + ")", params);
    std::vector<Column> columns(rows->Columns().begin() + (rows->Columns().empty() ? 0 : 1), rows->Columns().end());
    // A parent holding the document at several places is one parent, where
    // it is first met, as DISTINCT gives it.
    std::unordered_map<std::int32_t, std::vector<std::vector<std::string>>> parentsOf;
    std::unordered_map<std::int32_t, std::unordered_set<std::string>> met;
    while (rows->Next()) {
      const std::optional<std::int32_t> number = UniqueIdValue(rows->Value(std::size_t{0}));
      if (!number) continue;
      std::string parent = rows->Value(1);
      if (!met[*number].insert(parent).second) continue;
      parentsOf[*number].push_back({std::move(parent), rows->Value(2), rows->Value(3)});
    }
    for (std::int32_t id : batch) {
      auto found = parentsOf.find(id);
      snapshot->Keep(single, {std::int64_t{id}}, columns,
                     found == parentsOf.end() ? std::vector<std::vector<std::string>>{} : std::move(found->second));
    }
  });
}

}  // namespace velmora
