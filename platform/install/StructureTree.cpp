/*
 * Prints a document structure depth first, reading it from the database as it goes. The top
 * document is looked up before the walk starts; each step then writes one line, queries the
 * children and descends into them. Document rows are cached for the whole walk, child lists are
 * queried again for each occurrence.
 */
#include "install/StructureTree.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "install/InstallationConfig.h"
#include "install/Schema.h"

namespace velmora::install {
namespace {

struct Row {
  std::string id;
  std::string fileName;
};

class TreeWriter {
 public:
  TreeWriter(DatabaseConnection& connection, std::ostream& out) : connection_(connection), out_(out) {}

  // A missing row is cached too, as an empty optional, so a repeated unknown ID costs one query.
  std::optional<Row> Document(std::int64_t uid) {
    if (auto it = rows_.find(uid); it != rows_.end()) return it->second;
    auto rows = connection_.Execute(fmt::format("SELECT {}, {} FROM {} WHERE {} = ?", schema::Id, schema::FileName,
                                                schema::DocumentTable, schema::UniqueId),
                                    {uid});
    std::optional<Row> row;
    if (rows->Next()) row = Row{rows->Value(0), rows->Value(1)};
    rows_[uid] = row;
    return row;
  }

  void Walk(std::int64_t uid, const Row& row, int level, std::vector<std::int64_t>& path) {
    out_ << std::string(static_cast<std::size_t>(level) * 2, ' ') << row.id << "  " << row.fileName;
    // The path holds only the ancestors of this line, so a part used in two branches is walked in
    // both; 1 -> 2 -> 1 prints three lines, the last one marked.
    if (std::find(path.begin(), path.end(), uid) != path.end()) {
      out_ << "  (contains itself: not walked again)\n";
      return;
    }
    out_ << "\n";
    path.push_back(uid);
    for (std::int64_t child : Children(uid)) {
      if (std::optional<Row> childRow = Document(child)) Walk(child, *childRow, level + 1, path);
      else
        out_ << std::string(static_cast<std::size_t>(level + 1) * 2, ' ') << "(no document row for unique ID " << child
             << ")\n";
    }
    path.pop_back();
  }

 private:
  // Collects all children before returning, so no result stays open during the recursion.
  std::vector<std::int64_t> Children(std::int64_t uid) {
    auto rows =
        connection_.Execute(fmt::format("SELECT {0} FROM {1} WHERE {2} = ? ORDER BY {0}, {3}", schema::ChildUniqueId,
                                        schema::ParentChildTable, schema::ParentUniqueId, schema::ParentChildIndex),
                            {uid});
    std::vector<std::int64_t> children;
    while (rows->Next()) children.push_back(std::stoll(rows->Value(0)));
    return children;
  }

  DatabaseConnection& connection_;
  std::ostream& out_;
  std::map<std::int64_t, std::optional<Row>> rows_;
};

}  // namespace

void PrintStructureTree(DatabaseConnection& connection, std::int32_t uid, std::ostream& out) {
  TreeWriter writer(connection, out);
  const std::optional<Row> top = writer.Document(uid);
  // Thrown before anything is written to out.
  if (!top) throw InstallationError(fmt::format("unique ID {}: no document row", uid));
  std::vector<std::int64_t> path;
  writer.Walk(uid, *top, 0, path);
}

}  // namespace velmora::install
