#include "cad/LocalCadApplication.h"
#include "pdm/ForwardingCadApplication.h"

namespace velmora::cad {

std::unique_ptr<CadApplication> LocalCadConnector::Attach() {
  if (!application_.IsRunning()) throw CadUnavailable("The CAD application is not running");
  ++attachCount_;
  // One automation object: every call goes to the running application.
  return std::make_unique<ForwardingCadApplication>(application_);
}

}  // namespace velmora::cad
