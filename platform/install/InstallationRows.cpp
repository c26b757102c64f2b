/*
 * Writes a finished plan to the database in one transaction: schema, document and project rows,
 * unrelated parts, links, then indexes. The plan has already fixed the IDs and checked their
 * range, so the rows go in as they stand.
 */
#include "install/InstallationRows.h"

#include <fmt/core.h>

#include "install/BatchInsert.h"
#include "install/Schema.h"
#include "install/SchemaSql.h"

namespace velmora::install {
namespace {

void WriteUnrelatedRows(DatabaseConnection& connection, const InstallationPlan& plan) {
  BatchInsert rows(
      connection, std::string(schema::DocumentTable),
      {std::string(schema::UniqueId), std::string(schema::Id), std::string(schema::Kind), std::string(schema::FileName),
       std::string(schema::FileDirectory), std::string(schema::State), std::string(schema::Description)});
  // Rows are made on the fly instead of being held in the plan. With firstUnrelatedUid 9 and
  // unrelated 2 they are UNREL-9 and UNREL-10. The plan holds no files for them.
  for (std::int64_t i = 0; i < plan.unrelated; ++i) {
    const std::int64_t uid = plan.firstUnrelatedUid + i;
    rows.Add({uid, fmt::format("UNREL-{}", uid), std::string("P"), fmt::format("UNREL-{}.SLDPRT", uid),
              std::string("C:\\VAULT\\SHARED\\Unrelated\\"), std::string(schema::CheckedInState),
              std::string("Unrelated part")});
  }
  rows.Flush();
}

}  // namespace

void WriteInstallationRows(DatabaseConnection& connection, const InstallationPlan& plan) {
  connection.Begin();
  try {
    CreateSchema(connection, plan.addedColumns, false);
    BatchInsert documents(connection, std::string(schema::DocumentTable), plan.documentColumns);
    for (const std::vector<SqlValue>& row : plan.documentRows) documents.Add(row);
    documents.Flush();
    WriteUnrelatedRows(connection, plan);
    BatchInsert links(connection, std::string(schema::ParentChildTable),
                      {std::string(schema::ParentUniqueId), std::string(schema::ChildUniqueId),
                       std::string(schema::ParentChildIndex)});
    for (const PlannedLink& link : plan.links)
      links.Add({std::int64_t{link.parent}, std::int64_t{link.child}, std::int64_t{link.index}});
    links.Flush();
    // Built after the inserts, which then need not keep the indexes up to date row by row.
    CreateIndexes(connection);
    connection.Commit();
  } catch (...) {
    // Undoes the transaction on any exception, then passes the same one on to the caller.
    connection.Rollback();
    throw;
  }
}

}  // namespace velmora::install
