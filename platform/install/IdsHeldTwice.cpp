#include "install/IdsHeldTwice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "install/Schema.h"

namespace velmora::install {
namespace {

constexpr std::string_view kProjectKind = "0";

struct HeldRow {
  std::string held;  // the identity held twice, as the database groups it
  std::string kind;
  std::int64_t uid = 0;
  std::string id;
  std::string path;

  bool operator<(const HeldRow& other) const {
    return std::tie(held, kind, uid, path) < std::tie(other.held, other.kind, other.uid, other.path);
  }
};

// A unique ID that is no number (NULL, in a table without the key) sorts first.
std::int64_t Number(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    return -1;
  }
}

// Every row of the statement's groups, in an order that does not depend on
// the database's collation.
std::vector<HeldRow> ReadGroups(DatabaseConnection& connection, const std::string& sql,
                                const std::vector<SqlValue>& params = {}) {
  std::vector<HeldRow> rows;
  const auto result = connection.Execute(sql, params);
  while (result->Next())
    rows.push_back({result->Value(0), result->Value(1), Number(result->Value(2)), result->Value(3),
                    result->Value(4) + result->Value(5)});
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string Describe(const HeldRow& row) {
  if (row.kind == kProjectKind) return fmt::format("the project {}", row.id);
  return row.path.empty() ? fmt::format("a row of ID {} without a file name", row.id) : row.path;
}

std::string Times(std::size_t count) { return count == 2 ? "twice" : fmt::format("{} times", count); }

// "a, b and c"
std::string List(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

std::string UniqueIds(const std::vector<HeldRow>& rows) {
  std::vector<std::string> items;
  for (const HeldRow& row : rows) items.push_back(fmt::format("{} ({})", row.uid, Describe(row)));
  return "unique IDs " + List(items);
}

std::string KindsName(const std::string& kind) {
  if (kind == "A") return "assemblies";
  if (kind == "P") return "parts";
  if (kind == "D") return "drawings";
  if (kind == kProjectKind) return "projects";
  return fmt::format("rows of kind \"{}\"", kind);
}

// Consecutive rows that hold one identity.
template <typename Report>
void ForEachGroup(const std::vector<HeldRow>& rows, const Report& report) {
  for (auto begin = rows.begin(); begin != rows.end();) {
    const auto end = std::find_if(begin, rows.end(), [&](const HeldRow& row) { return row.held != begin->held; });
    report(std::vector<HeldRow>(begin, end));
    begin = end;
  }
}

void UniqueIdsHeldTwice(DatabaseConnection& connection, std::vector<std::string>& problems) {
  const std::string sql = fmt::format(
      "SELECT {0}, {1}, {0}, {2}, {3}, {4} FROM {5} "
      "WHERE {0} IN (SELECT {0} FROM {5} GROUP BY {0} HAVING COUNT(*) > 1)",
      schema::UniqueId, schema::Kind, schema::Id, schema::FileDirectory, schema::FileName, schema::DocumentTable);
  std::vector<HeldRow> rows = ReadGroups(connection, sql);
  // By number, not by the text of the number.
  std::stable_sort(rows.begin(), rows.end(), [](const HeldRow& a, const HeldRow& b) { return a.uid < b.uid; });
  ForEachGroup(rows, [&](const std::vector<HeldRow>& group) {
    std::vector<std::string> holders;
    for (const HeldRow& row : group) holders.push_back(Describe(row));
    problems.push_back(
        fmt::format("unique ID {} is held {}: {}", group.front().uid, Times(group.size()), List(holders)));
  });
}

// The database narrows the rows down to the IDs that some kind holds twice
// or that a project shares; which of them break the rule is decided here.
// The IDs held more than once are found on the index of the IDs alone, and
// only their rows are read for the kinds (most IDs are held once).
void DocumentIdsHeldTwice(DatabaseConnection& connection, std::vector<std::string>& problems) {
  const std::string sql = fmt::format(
      "SELECT g.{0}, d.{1}, d.{2}, d.{0}, d.{3}, d.{4} FROM (SELECT {0} FROM {5} WHERE {0} IN (SELECT {0} FROM {5} "
      "WHERE {0} <> '' GROUP BY {0} HAVING COUNT(*) > 1) GROUP BY {0} "
      "HAVING COUNT(*) > COUNT(DISTINCT {1}) OR SUM(CASE WHEN {1} = ? THEN 1 ELSE 0 END) > 0) g "
      "JOIN {5} d ON d.{0} = g.{0}",
      schema::Id, schema::Kind, schema::UniqueId, schema::FileDirectory, schema::FileName, schema::DocumentTable);
  const std::vector<HeldRow> rows = ReadGroups(connection, sql, {std::string(kProjectKind)});
  ForEachGroup(rows, [&](const std::vector<HeldRow>& group) {
    std::map<std::string, std::vector<HeldRow>> byKind;
    for (const HeldRow& row : group) {
      std::vector<HeldRow>& kind = byKind[row.kind];
      // A unique ID held twice is a problem of its own.
      if (kind.empty() || kind.back().uid != row.uid) kind.push_back(row);
    }
    for (const auto& [kind, held] : byKind) {
      if (held.size() < 2) continue;
      problems.push_back(fmt::format("ID {} is held {} among {}: {}", group.front().held, Times(held.size()),
                                     KindsName(kind), UniqueIds(held)));
    }
    const auto projects = byKind.find(std::string(kProjectKind));
    if (projects == byKind.end() || byKind.size() == 1) return;
    std::vector<HeldRow> sharing;
    for (const auto& [kind, held] : byKind) sharing.insert(sharing.end(), held.begin(), held.end());
    problems.push_back(
        fmt::format("ID {} of a project is held by other rows too: {}", group.front().held, UniqueIds(sharing)));
  });
}

}  // namespace

std::vector<std::string> IdsHeldTwice(DatabaseConnection& connection) {
  std::vector<std::string> problems;
  UniqueIdsHeldTwice(connection, problems);
  DocumentIdsHeldTwice(connection, problems);
  return problems;
}

}  // namespace velmora::install
