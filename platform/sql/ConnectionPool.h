#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sql/SqlSession.h"

namespace velmora::sql {

// The three connection values. Only the same three may share a login.
struct LoginKey {
  std::string source;
  std::string user;
  std::string password;
  auto operator<=>(const LoginKey&) const = default;
};

// Sessions that no handle holds, ready to be handed out again, so that a lookup
// on a server costs a query and not a login.
class ConnectionPool {
 public:
  // An idle session of these values, or nullptr.
  std::shared_ptr<SqlSession> Take(const LoginKey& key);
  // Keeps a session for the next Take; beyond a few per key it is closed.
  void Give(const LoginKey& key, std::shared_ptr<SqlSession> session);
  // Logins made for this pool's database.
  void NoteLogin() { ++logins_; }
  std::size_t Logins() const { return logins_; }

 private:
  std::size_t logins_ = 0;
  std::map<LoginKey, std::vector<std::shared_ptr<SqlSession>>> idle_;
};

}  // namespace velmora::sql
