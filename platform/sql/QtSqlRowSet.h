#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QSqlQuery>
#include <QString>

#include "pdm/Database.h"
#include "sql/SqlSession.h"

namespace velmora::sql {

// The rows of one executed statement, read forward only. The statement goes
// back to its session once the last row is read or the rows are dropped;
// holding the session keeps its login alive while rows remain.
class QtSqlRowSet : public RowSet {
 public:
  // keepAs: the statement text under which a prepared statement is kept for
  // reuse; empty for a statement that is not kept. statement.columns, when
  // given, are those of the statement's earlier result.
  QtSqlRowSet(std::shared_ptr<SqlSession> session, PreparedQuery statement, std::string keepAs);
  ~QtSqlRowSet() override;
  QtSqlRowSet(const QtSqlRowSet&) = delete;
  QtSqlRowSet& operator=(const QtSqlRowSet&) = delete;

  bool Next() override;
  const std::vector<Column>& Columns() const override { return columns_->columns; }
  std::string Value(std::size_t column) const override;
  std::string Value(std::string_view columnName) const override;

 private:
  void Release();

  std::shared_ptr<SqlSession> session_;
  std::unique_ptr<QSqlQuery> query_;
  std::string keepAs_;
  std::shared_ptr<const ResultColumns> columns_;
  bool onRow_ = false;
};

}  // namespace velmora::sql
