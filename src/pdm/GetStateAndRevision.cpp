#include "pdm/CommandChannel.h"
#include "pdm/DocumentQueries.h"
#include "pdm/FieldNames.h"

namespace velmora {

std::string GetStateAndRevision(CommandChannel& channel, const FieldNames& names, std::string_view uniqueId,
                                std::string& revision) {
  // Both names are looked up at each call; the state is fetched first.
  std::string state = channel.FetchByUid(uniqueId, names.Lookup("NAME_FIELD_STATE"));
  revision = channel.FetchByUid(uniqueId, names.Lookup("NAME_FIELD_REVISION"));
  return state;
}

}  // namespace velmora
