#include "cad/LocalCadApplication.h"

namespace velmora::cad {
namespace {

// One automation object: every call goes to the running application.
class AttachedApplication : public CadApplication {
 public:
  explicit AttachedApplication(LocalCadApplication& application) : application_(application) {}

  long CallBack(const std::string& target, long defaultValue, const std::string& argument) override {
    return application_.CallBack(target, defaultValue, argument);
  }
  void SendMsgToUser(const std::string& text) override { application_.SendMsgToUser(text); }
  bool OpenDoc(const std::string& path, int documentType) override { return application_.OpenDoc(path, documentType); }
  CadDocument* ActivateDoc(const std::string& path) override { return application_.ActivateDoc(path); }
  void CloseDoc(const std::string& path) override { application_.CloseDoc(path); }
  bool GetUserPreferenceToggle(int toggle) override { return application_.GetUserPreferenceToggle(toggle); }
  void SetUserPreferenceToggle(int toggle, bool value) override { application_.SetUserPreferenceToggle(toggle, value); }
  bool ReplaceReferencedDocument(const std::string& referencingFile, const std::string& referencedPath,
                                 const std::string& newPath) override {
    return application_.ReplaceReferencedDocument(referencingFile, referencedPath, newPath);
  }
  bool IsDocumentFile(const std::string& path) override { return application_.IsDocumentFile(path); }
  std::vector<std::string> InContextReferences(const std::string& path) override {
    return application_.InContextReferences(path);
  }
  std::string ReadFailure(const std::string& path) override { return application_.ReadFailure(path); }
  std::string LastFailure() const override { return application_.LastFailure(); }

 private:
  LocalCadApplication& application_;
};

}  // namespace

std::unique_ptr<CadApplication> LocalCadConnector::Attach() {
  if (!application_.IsRunning()) throw CadUnavailable("The CAD application is not running");
  ++attachCount_;
  return std::make_unique<AttachedApplication>(application_);
}

}  // namespace velmora::cad
