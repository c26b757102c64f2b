/*
 * Hands the three values to the database, which makes the connection the caller then owns.
 */
#include "pdm/ConnectionValues.h"

#include "pdm/Database.h"

namespace velmora {

std::unique_ptr<DatabaseConnection> OpenConnection(Database& database, const ConnectionValues& values) {
  return database.Open(values.source, values.user, values.password);
}

}  // namespace velmora
