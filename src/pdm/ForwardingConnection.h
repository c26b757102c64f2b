#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "pdm/Database.h"

namespace velmora {

// A database connection that hands every call to another connection. A
// wrapper that changes a few calls (a fault, a count, a kill point) derives
// from it and overrides only those, so that what it leaves alone (a write
// transaction's lock, the making of commits durable) still happens.
class ForwardingConnection : public DatabaseConnection {
 public:
  // inner must outlive this object.
  explicit ForwardingConnection(DatabaseConnection& inner) : inner_(inner) {}
  // The connection owns inner.
  explicit ForwardingConnection(std::unique_ptr<DatabaseConnection> inner) : inner_(*inner), owned_(std::move(inner)) {}

  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override {
    return inner_.Execute(sql, params);
  }
  std::vector<Column> TableColumns(std::string_view table) override { return inner_.TableColumns(table); }
  std::optional<ColumnKind> TableColumnKind(std::string_view table, std::string_view column) override {
    return inner_.TableColumnKind(table, column);
  }
  void Begin() override { inner_.Begin(); }
  void BeginWrite() override { inner_.BeginWrite(); }
  void Commit() override { inner_.Commit(); }
  void Rollback() override { inner_.Rollback(); }
  void MakeCommitsDurable() override { inner_.MakeCommitsDurable(); }

 private:
  DatabaseConnection& inner_;
  std::unique_ptr<DatabaseConnection> owned_;
};

}  // namespace velmora
