#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "install/DatabaseTarget.h"

namespace velmora::vault {

// The options of "init" that put the new installation's database on a
// server or an ODBC data source instead of the embedded SQLite file. The
// password is never an option: it comes from the installation's password
// setting (VELMORA_DB_PASSWORD, or --password-file).
struct DatabaseOptions {
  std::string driver;
  std::string name;
  std::string host;
  int port = 0;
  std::string connectOptions;
  std::string user;
  std::string passwordFile;

  void AddTo(CLI::App& command);
  // The target of the options; the default (the SQLite file) without --database-driver.
  install::DatabaseTarget Target() const;
};

}  // namespace velmora::vault
