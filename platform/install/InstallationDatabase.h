#pragma once

#include <memory>

#include "install/InstallationConfig.h"
#include "pdm/Database.h"

namespace velmora::install {

// A connection to an installation's database with its configured source, user
// and password, for the installation tool itself.
class InstallationDatabase {
 public:
  explicit InstallationDatabase(const InstallationConfig& config);
  ~InstallationDatabase();
  InstallationDatabase(const InstallationDatabase&) = delete;
  InstallationDatabase& operator=(const InstallationDatabase&) = delete;

  DatabaseConnection& Connection() { return *connection_; }
  // Closes the connection; the database file can be removed afterwards.
  void Close();

 private:
  std::unique_ptr<Database> database_;
  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace velmora::install
