/*
 * Stands in for the CAD application in tests by writing callbacks and user messages into a
 * CadRecord that the test owns. The connector and the applications it attaches hold that same
 * record by reference, so calls made through several attachments land in one list in call order,
 * and the record has to outlive them. The document operations are stubs that report nothing open,
 * nothing replaced and no failure.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdm/CadApplication.h"

namespace velmora::test {

// What the CAD application saw: every CallBack and every message to the user.
// The host answers each command through the handler (which may write answer
// files); without one every command succeeds with 1.
struct CadRecord {
  struct Call {
    std::string target;
    long defaultValue = 0;
    std::string command;
  };
  int attachCount = 0;
  std::vector<Call> calls;
  std::vector<std::string> messages;
  std::function<long(const std::string&)> host;

  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (const Call& call : calls) commands.push_back(call.command);
    return commands;
  }
};

class ScriptedCadApplication : public CadApplication {
 public:
  explicit ScriptedCadApplication(CadRecord& record) : record_(record) {}
  // The call is recorded before the host runs, so a handler that looks at the record finds its own
  // command last, and a handler that throws still leaves the call behind. defaultValue is kept for
  // checks but is not returned, even when no host is set.
  long CallBack(const std::string& target, long defaultValue, const std::string& argument) override {
    record_.calls.push_back({target, defaultValue, argument});
    return record_.host ? record_.host(argument) : 1;
  }
  void SendMsgToUser(const std::string& text) override { record_.messages.push_back(text); }
  bool OpenDoc(const std::string&, CadDocumentType) override { return false; }
  CadDocument* ActivateDoc(const std::string&) override { return nullptr; }
  void CloseDoc(const std::string&) override {}
  bool GetUserPreferenceToggle(UserPreferenceToggle) override { return false; }
  void SetUserPreferenceToggle(UserPreferenceToggle, bool) override {}
  bool ReplaceReferencedDocument(const std::string&, const std::string&, const std::string&) override { return false; }
  // It has no documents, as OpenDoc says.
  bool IsDocumentFile(const std::string&) override { return false; }
  std::vector<std::string> InContextReferences(const std::string&) override { return {}; }
  std::string ReadFailure(const std::string&) override { return {}; }
  std::string LastFailure() const override { return {}; }

 private:
  CadRecord& record_;
};

class ScriptedCadConnector : public CadConnector {
 public:
  explicit ScriptedCadConnector(CadRecord& record) : record_(record) {}
  std::unique_ptr<CadApplication> Attach() override {
    ++record_.attachCount;
    return std::make_unique<ScriptedCadApplication>(record_);
  }

 private:
  CadRecord& record_;
};

}  // namespace velmora::test
