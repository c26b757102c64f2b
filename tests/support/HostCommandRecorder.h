#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/CadAddIn.h"
#include "host/LocalPlatform.h"
#include "host/PdmHost.h"
#include "pdm/HostProtocol.h"

namespace velmora::test {

// Stands between the CAD application and the local PDM host for as long as it
// lives: keeps every command the wizard sends, in order, and hands it on to
// the host, or to a test's own answer where one is set (the answer writes the
// answer file itself and returns what the command returns).
class HostCommandRecorder : public cad::CadAddIn {
 public:
  using Answer = std::function<std::optional<long>(const std::string& command)>;

  explicit HostCommandRecorder(host::LocalPlatform& platform) : platform_(platform) {
    platform_.Cad().UnregisterAddIn(kModule);
    platform_.Cad().RegisterAddIn(kModule, *this);
  }
  ~HostCommandRecorder() override {
    platform_.Cad().UnregisterAddIn(kModule);
    platform_.Cad().RegisterAddIn(kModule, platform_.Host());
  }
  HostCommandRecorder(const HostCommandRecorder&) = delete;
  HostCommandRecorder& operator=(const HostCommandRecorder&) = delete;

  std::optional<long> Call(const std::string& function, const std::string& argument) override {
    commands.push_back(argument);
    if (answer) {
      if (const auto result = answer(argument)) return result;
    }
    return platform_.Host().Call(function, argument);
  }
  bool OnSave(const std::string& documentPath, std::string& error) override {
    return platform_.Host().OnSave(documentPath, error);
  }

  // The recorded commands that begin with prefix.
  std::vector<std::string> CommandsStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& command : commands)
      if (command.starts_with(prefix)) found.push_back(command);
    return found;
  }

  std::vector<std::string> commands;
  // Asked first for every command; no value hands the command to the host.
  Answer answer;

 private:
  inline static const std::string kModule{hostprotocol::kModule};
  host::LocalPlatform& platform_;
};

}  // namespace velmora::test
