#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pdm/ConnectionValues.h"
#include "pdm/Database.h"
#include "pdm/DocumentRows.h"

namespace velmora::host {

// The kind of a project's row in the document table.
inline constexpr std::string_view kProjectKind = "0";

// The host's own connection to the PDM database and the catalogue of its
// document table. The connection is opened on first use and kept, as a PDM
// host keeps its session; the catalogue is read once with it.
class DocumentStore {
 public:
  DocumentStore(Database& database, ConnectionValues connection);

  // Throws DatabaseError when the connection cannot be opened.
  DatabaseConnection& Connection();

  // The document table's column whose name matches without regard to case,
  // spelled as the catalogue spells it; nullptr when there is none. Throws
  // DatabaseError when the database has no document table.
  const Column* FindColumn(std::string_view name);

  // One field of the document with the unique ID into value; false when
  // there is no such row. column must come from FindColumn. NULL reads as
  // "". While a run of the shared rows is open, the whole row is read once
  // and every field of it answered from there.
  bool FetchField(std::int64_t uniqueId, const Column& column, std::string& value);
  // The document rows the wizard's runs share with the host; none keeps none.
  void ShareRows(DocumentRows* rows) { rows_ = rows; }
  DocumentRows* SharedRows() const { return rows_; }

  // The kind of a registered row that keeps a new document of kind from
  // carrying id: a document of the same kind, or a project (a part, an
  // assembly and a drawing may share an ID). No value when id is free for
  // that kind. IDs compare exactly.
  std::optional<std::string> IdHolder(const std::string& id, const std::string& kind);
  // The unique ID of the document registered under the file name and
  // directory, compared without regard to case (the lowest when several are).
  std::optional<std::int64_t> FindUidByFile(const std::string& fileName, const std::string& directory);
  // While a write transaction holds the registration lock: the file paths
  // the table holds, folded, read once, so that FindUidByFile knows a path
  // that no row holds in any case without reading the whole table (the
  // folded comparison can use no index). Paths added here are those the
  // transaction writes; a path kept that is no longer there only costs the
  // full look. Forgotten when the transaction ends.
  void KeepFoldedPaths();
  void AddFoldedPath(const std::string& fileName, const std::string& directory);
  void ForgetFoldedPaths();
  // One more than the highest unique ID; 1 for an empty table.
  std::int64_t NextUniqueId();
  // Whether a row of the document table carries the unique ID.
  bool HoldsUniqueId(std::int64_t uniqueId);

 private:
  const std::vector<Column>& Columns();

  Database& database_;
  ConnectionValues connection_;
  std::unique_ptr<DatabaseConnection> open_;
  std::vector<Column> columns_;
  std::map<std::string, std::string, std::less<>> fieldStatements_;  // column name -> FetchField's text
  DocumentRows* rows_ = nullptr;
  // Hashes of the folded paths while kept: a miss is certain, a hit is
  // looked at in the table.
  std::optional<std::unordered_set<std::size_t>> foldedPaths_;
};

}  // namespace velmora::host
