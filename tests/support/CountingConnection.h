#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "pdm/ForwardingConnection.h"

namespace velmora::test {

// A connection that counts the statements reaching the database.
class CountingConnection : public ForwardingConnection {
 public:
  using ForwardingConnection::ForwardingConnection;
  std::unique_ptr<RowSet> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override {
    ++statements;
    return ForwardingConnection::Execute(sql, params);
  }
  int statements = 0;
};

}  // namespace velmora::test
