#include "WizardSession.h"

namespace velmora::dupwiz {

WizardServices LocalServices(host::LocalPlatform& platform, UiServices& ui) {
  return {platform.Connector(),
          platform.Files(),
          platform.SqlDatabase(),
          ui,
          platform.Config().root.string(),
          platform.Config().usersDirectory,
          platform.Connection()};
}

WizardSession::WizardSession(const GlobalOptions& options, std::ostream& err)
    : ui_(err),
      platform_(options.installation, options.selection, [this](const std::string& text) { ui_.UserMessage(text); }),
      services_(LocalServices(platform_, ui_)),
      ctx_(services_) {}

}  // namespace velmora::dupwiz
