/*
 * Binds the fields of DatabaseOptions to options of one command and, after parsing, turns them
 * into the target for the installation. CLI11 holds references to these fields, so the object must
 * outlive the parse, and Target means something only after it.
 */
#include "DatabaseOptions.h"

#include "DecimalNumber.h"

namespace velmora::vault {

void DatabaseOptions::AddTo(CLI::App& command) {
  auto* driverOption =
      command.add_option("--database-driver", driver, "Keep the database on a server: QPSQL, QODBC (or QSQLITE)")
          ->check(CLI::IsMember({"QSQLITE", "QPSQL", "QODBC"}));
  // CLI11 refuses an option tied this way when --database-driver is missing; the user and the
  // password file below are not tied to it.
  const auto needsDriver = [&](CLI::Option* option) { option->needs(driverOption); };
  needsDriver(command.add_option("--database-name", name,
                                 "The PostgreSQL database, the ODBC DSN or connection string, or the SQLite file"));
  needsDriver(command.add_option("--database-host", host, "PostgreSQL: the server's host or socket directory"));
  // The transform runs first, so 05432 is range-checked as 5432. Without the option, port stays 0.
  needsDriver(command.add_option("--database-port", port, "PostgreSQL: the server's port")
                  ->transform(DecimalNumber())
                  ->check(CLI::Range(1, 65535)));
  needsDriver(command.add_option("--database-options", connectOptions, "The driver's connect options (a;b)"));
  command.add_option("--database-user", user, "The database user (default DBA)");
  command.add_option("--password-file", passwordFile,
                     "The database password's file, readable by its owner alone (else VELMORA_DB_PASSWORD)");
}

install::DatabaseTarget DatabaseOptions::Target() const {
  install::DatabaseTarget target;
  // Without a driver the source stays unset, but the user and the password file are still passed
  // on.
  if (!driver.empty()) {
    sql::DataSource source;
    source.driver = driver;
    source.database = name;
    source.host = host;
    source.port = port;
    source.options = connectOptions;
    target.source = source;
  }
  target.user = user;
  target.passwordFile = passwordFile;
  return target;
}

}  // namespace velmora::vault
