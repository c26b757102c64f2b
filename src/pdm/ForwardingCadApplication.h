#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pdm/CadApplication.h"

namespace velmora {

// A CAD application object that hands every call to another one. A wrapper
// that changes a few calls (a fault, a log) derives from it and overrides
// only those.
class ForwardingCadApplication : public CadApplication {
 public:
  // inner must outlive this object.
  explicit ForwardingCadApplication(CadApplication& inner) : inner_(inner) {}
  // The object owns inner.
  explicit ForwardingCadApplication(std::unique_ptr<CadApplication> inner) : inner_(*inner), owned_(std::move(inner)) {}

  long CallBack(const std::string& target, long defaultValue, const std::string& argument) override {
    return inner_.CallBack(target, defaultValue, argument);
  }
  void SendMsgToUser(const std::string& text) override { inner_.SendMsgToUser(text); }
  bool OpenDoc(const std::string& path, CadDocumentType documentType) override {
    return inner_.OpenDoc(path, documentType);
  }
  CadDocument* ActivateDoc(const std::string& path) override { return inner_.ActivateDoc(path); }
  void CloseDoc(const std::string& path) override { inner_.CloseDoc(path); }
  bool GetUserPreferenceToggle(UserPreferenceToggle toggle) override { return inner_.GetUserPreferenceToggle(toggle); }
  void SetUserPreferenceToggle(UserPreferenceToggle toggle, bool value) override {
    inner_.SetUserPreferenceToggle(toggle, value);
  }
  bool ReplaceReferencedDocument(const std::string& referencingFile, const std::string& referencedPath,
                                 const std::string& newPath) override {
    return inner_.ReplaceReferencedDocument(referencingFile, referencedPath, newPath);
  }
  bool IsDocumentFile(const std::string& path) override { return inner_.IsDocumentFile(path); }
  std::vector<std::string> InContextReferences(const std::string& path) override {
    return inner_.InContextReferences(path);
  }
  std::string ReadFailure(const std::string& path) override { return inner_.ReadFailure(path); }
  std::string LastFailure() const override { return inner_.LastFailure(); }

 private:
  CadApplication& inner_;
  std::unique_ptr<CadApplication> owned_;
};

}  // namespace velmora
