/*
 * Lays the parts of a target that are set over a configuration and leaves the rest as it was; a
 * source is checked completely before it replaces the configured one.
 */
#include "install/DatabaseTarget.h"

#include <fmt/core.h>

namespace velmora::install {

void ApplyDatabaseTarget(InstallationConfig& config, const DatabaseTarget& target) {
  if (target.source) {
    sql::DataSource source = *target.source;
    if (!sql::IsSupportedDriver(source.driver))
      throw InstallationError(
          fmt::format("the database driver must be QSQLITE, QPSQL or QODBC, not \"{}\"", source.driver));
    if (source.database.empty()) throw InstallationError("the database is missing: name the database, DSN or file");
    source.baseFolder = config.root;
    config.dataSources[config.databaseSource] = source;
  }
  if (!target.user.empty()) config.databaseUser = target.user;
  // Made absolute here, so a later change of working directory cannot move it.
  if (!target.passwordFile.empty()) config.passwordFile = std::filesystem::absolute(target.passwordFile);
}

}  // namespace velmora::install
