#pragma once

#include <memory>
#include <string>

#include "journal/KillSwitch.h"
#include "pdm/Database.h"
#include "pdm/ForwardingConnection.h"

namespace velmora::journal {

// A database whose connections count the making of their commits durable as
// a sync of the kill switch and otherwise do what the wrapped database's do;
// only an armed kill switch puts it in place.
class KillSwitchDatabase : public Database {
 public:
  KillSwitchDatabase(std::unique_ptr<Database> database, KillSwitch& killSwitch)
      : database_(std::move(database)), kill_(killSwitch) {}

  std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string& user,
                                           const std::string& password) override {
    return std::make_unique<Connection>(database_->Open(source, user, password), kill_);
  }

 private:
  class Connection : public ForwardingConnection {
   public:
    Connection(std::unique_ptr<DatabaseConnection> inner, KillSwitch& killSwitch)
        : ForwardingConnection(std::move(inner)), kill_(killSwitch) {}

    void MakeCommitsDurable() override {
      kill_.BeforeSync();
      ForwardingConnection::MakeCommitsDurable();
    }

   private:
    KillSwitch& kill_;
  };

  std::unique_ptr<Database> database_;
  KillSwitch& kill_;
};

}  // namespace velmora::journal
