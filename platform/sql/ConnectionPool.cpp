/*
 * Holds idle sessions in one stack per login key: Give pushes and Take pops, so the session given
 * back last goes out first.
 */
#include "sql/ConnectionPool.h"

namespace velmora::sql {
namespace {

// More idle logins than the wizard ever holds at once.
constexpr std::size_t kMaxIdlePerKey = 4;

}  // namespace

std::shared_ptr<SqlSession> ConnectionPool::Take(const LoginKey& key) {
  const auto found = idle_.find(key);
  if (found == idle_.end() || found->second.empty()) return nullptr;
  std::shared_ptr<SqlSession> session = std::move(found->second.back());
  found->second.pop_back();
  return session;
}

void ConnectionPool::Give(const LoginKey& key, std::shared_ptr<SqlSession> session) {
  std::vector<std::shared_ptr<SqlSession>>& sessions = idle_[key];
  // With 4 already idle the session is not stored, and this reference to it ends with the call.
  if (sessions.size() < kMaxIdlePerKey) sessions.push_back(std::move(session));
}

}  // namespace velmora::sql
