#include "WizardSession.h"

namespace velmora::dupwiz {

WizardSession::WizardSession(const GlobalOptions& options, std::ostream& err)
    : ui_(err),
      platform_(options.installation, options.selection, [this](const std::string& text) { ui_.UserMessage(text); }),
      services_(platform_.ServicesFor(ui_)),
      ctx_(services_) {}

}  // namespace velmora::dupwiz
