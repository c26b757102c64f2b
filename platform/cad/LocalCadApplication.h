#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/CadAddIn.h"
#include "fs/DriveMap.h"
#include "fs/DriveResolver.h"
#include "pdm/CadApplication.h"

namespace velmora::cad {

class LocalCadDocument;

// Where the application's messages to the user go: stderr for the CLI, a
// message box in the dialog.
using MessageSink = std::function<void(const std::string&)>;

// The running local CAD application: its add-ins, its open documents, its
// user-preference toggles. Documents are named by Windows paths (compared
// without regard to case) and reached on the host through the drive map, a
// file under any case of its name (fs::DriveResolver). A document file is
// written only through its path resolved beneath its drive root: one reached
// through a symlink that leads outside the root is refused.
// Add-ins are not owned and must outlive their registration.
class LocalCadApplication : public CadApplication {
 public:
  LocalCadApplication(fs::DriveMap driveMap, MessageSink messageSink);
  ~LocalCadApplication() override;
  LocalCadApplication(const LocalCadApplication&) = delete;
  LocalCadApplication& operator=(const LocalCadApplication&) = delete;

  // Throws std::invalid_argument when the module already has an add-in.
  void RegisterAddIn(const std::string& module, CadAddIn& addIn);
  void UnregisterAddIn(const std::string& module);

  // A stopped application cannot be attached to (LocalCadConnector).
  bool IsRunning() const { return running_; }
  void Start() { running_ = true; }
  void Stop() { running_ = false; }

  bool IsOpen(std::string_view path) const;
  std::size_t OpenDocumentCount() const { return openDocuments_.size(); }
  // The open documents as the user sees them: their paths as they were
  // opened, in the order of opening.
  std::vector<std::string> OpenDocumentPaths() const;
  const fs::DriveMap& Drives() const { return driveMap_; }
  // Told the open documents (OpenDocumentPaths) whenever a document is
  // opened or closed, so that other processes may know them; what it throws
  // goes to the message sink, and the document stays open or closed.
  void SetOpenDocumentsObserver(std::function<void(const std::vector<std::string>&)> changed) {
    openDocumentsChanged_ = std::move(changed);
  }

  // Tells every add-in that the document at path is being saved. True when all
  // of them succeeded; each failure's reason goes to the message sink.
  bool TellAddInsOfSave(const std::string& path);
  // Tells the user why a call failed and keeps the text as LastFailure.
  void ReportFailure(const std::string& text);
  // text with the host path of the document at path written as path: the
  // user knows the files by their Windows paths.
  std::string InWindowsPath(std::string text, const std::string& path) const;

  // What a change of a document file is given: the file itself (written in
  // place) or its name in its directory (replaced by a new file).
  enum class ChangeOf { File, Name };
  // Calls change with a host path that reaches the file at path (or its
  // name) through its directory resolved beneath the drive root and held
  // open, so that nothing is resolved again on the way. Throws
  // DocumentFileError when the path names no host file, leads outside its
  // root, or the file is not there (ChangeOf::File); the errors of change
  // name the file as the drive map does.
  void ChangeBeneath(const std::string& path, ChangeOf what,
                     const std::function<void(const std::filesystem::path&)>& change) const;

  long CallBack(const std::string& target, long defaultValue, const std::string& argument) override;
  void SendMsgToUser(const std::string& text) override;
  bool OpenDoc(const std::string& path, CadDocumentType documentType) override;
  CadDocument* ActivateDoc(const std::string& path) override;
  void CloseDoc(const std::string& path) override;
  bool GetUserPreferenceToggle(UserPreferenceToggle toggle) override;
  void SetUserPreferenceToggle(UserPreferenceToggle toggle, bool value) override;
  bool ReplaceReferencedDocument(const std::string& referencingFile, const std::string& referencedPath,
                                 const std::string& newPath) override;
  bool IsDocumentFile(const std::string& path) override;
  std::vector<std::string> InContextReferences(const std::string& path) override;
  std::string ReadFailure(const std::string& path) override;
  std::string LastFailure() const override { return lastFailure_; }

 private:
  fs::DriveMap driveMap_;
  fs::DriveResolver resolver_{driveMap_};
  MessageSink messageSink_;
  bool running_ = true;
  std::map<std::string, CadAddIn*> addIns_;
  // The document open at path (letter case aside), or end.
  std::vector<std::unique_ptr<LocalCadDocument>>::const_iterator FindOpen(std::string_view path) const;
  void TellOpenDocuments();
  std::function<void(const std::vector<std::string>&)> openDocumentsChanged_;

  std::vector<std::unique_ptr<LocalCadDocument>> openDocuments_;  // in the order of opening
  std::map<UserPreferenceToggle, bool> toggles_;
  std::string lastFailure_;
};

// Attaches to a LocalCadApplication as creating the application's automation
// object does: every Attach gives a new object on the same running
// application. The application must outlive the connector and its objects.
class LocalCadConnector : public CadConnector {
 public:
  explicit LocalCadConnector(LocalCadApplication& application) : application_(application) {}

  // Throws CadUnavailable when the application is not running.
  std::unique_ptr<CadApplication> Attach() override;
  int AttachCount() const { return attachCount_; }

 private:
  LocalCadApplication& application_;
  int attachCount_ = 0;
};

}  // namespace velmora::cad
