#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostCommandRecorder.h"
#include "WizardFixture.h"
#include "files/ForwardingFileServices.h"
#include "form/WizardForm.h"
#include "fs/HostTextFile.h"
#include "pdm/ForwardingCadApplication.h"
#include "pdm/ForwardingConnection.h"
#include "startup/Startup.h"
#include "wizard/WizardContext.h"

namespace velmora::test {

// The platform's file services with a hook before every exclusive copy (a
// test puts a file in the way there, or fails the copy as a full disk would),
// one before every deletion, one before the copies are made durable and one
// at every look whether a file exists.
class HookedFiles : public ForwardingFileServices {
 public:
  explicit HookedFiles(FileServices& inner) : ForwardingFileServices(inner) {}
  std::function<void(std::string_view source, std::string_view destination)> beforeCopy;
  std::function<void(std::string_view path)> beforeDelete;
  std::function<void(std::string_view path)> beforeRemove;  // RemoveOwned
  std::function<void(const std::vector<std::string>& paths)> beforeMakeDurable;
  std::function<void(std::string_view path)> onFileExists;

  bool FileExists(std::string_view path) const override {
    if (onFileExists) onFileExists(path);
    return ForwardingFileServices::FileExists(path);
  }
  FileIdentity CopyNewFile(std::string_view source, std::string_view destination, const CreationWitness& made,
                           NewCopy attributes = NewCopy::AsSource) override {
    if (beforeCopy) beforeCopy(source, destination);
    return ForwardingFileServices::CopyNewFile(source, destination, made, attributes);
  }
  void DeleteFile(std::string_view path) override {
    if (beforeDelete) beforeDelete(path);
    ForwardingFileServices::DeleteFile(path);
  }
  RemovalOutcome RemoveOwned(std::string_view path, const FileIdentity& identity) override {
    if (beforeRemove) beforeRemove(path);
    return ForwardingFileServices::RemoveOwned(path, identity);
  }
  void MakeDurable(const std::vector<std::string>& paths) override {
    if (beforeMakeDurable) beforeMakeDurable(paths);
    ForwardingFileServices::MakeDurable(paths);
  }
};

// The wizard's own database connections, with a hook before each is opened
// (a server that goes away throws there) and one that runs before its commits
// are made durable (a test fails it as a disk would).
class HookedDatabase : public Database {
 public:
  explicit HookedDatabase(Database& inner) : inner_(inner) {}
  std::function<void()> beforeOpen;
  std::function<void()> beforeMakeDurable;

  std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string& user,
                                           const std::string& password) override {
    if (beforeOpen) beforeOpen();
    return std::make_unique<Connection>(*this, inner_.Open(source, user, password));
  }

 private:
  class Connection : public ForwardingConnection {
   public:
    Connection(HookedDatabase& owner, std::unique_ptr<DatabaseConnection> inner)
        : ForwardingConnection(std::move(inner)), owner_(owner) {}
    void MakeCommitsDurable() override {
      if (owner_.beforeMakeDurable) owner_.beforeMakeDurable();
      ForwardingConnection::MakeCommitsDurable();
    }

   private:
    HookedDatabase& owner_;
  };

  Database& inner_;
};

// What a test makes the CAD application refuse, and what it was asked to do.
// Paths are compared as the wizard writes them.
struct CadFaults {
  std::string refuseReplaceIn;     // ReplaceReferencedDocument on this file fails
  std::string refuseOpen;          // OpenDoc of this path fails
  std::string noDocument;          // ActivateDoc of this path gives no document
  std::string refuseSave;          // Save2 of this path fails
  std::vector<std::string> calls;  // "OpenDoc PATH 1", "Save2 PATH", ...
};

// The wizard's CAD application object with faults on demand; everything else
// goes to the real local application.
class FaultyCad : public ForwardingCadApplication {
 public:
  FaultyCad(std::unique_ptr<CadApplication> inner, CadFaults& faults)
      : ForwardingCadApplication(std::move(inner)), faults_(faults) {}

  bool OpenDoc(const std::string& path, CadDocumentType documentType) override {
    faults_.calls.push_back("OpenDoc " + path + " " + std::to_string(static_cast<int>(documentType)));
    if (path == faults_.refuseOpen) return Fail("Cannot open " + path + ": the licence is in use");
    return Passed(ForwardingCadApplication::OpenDoc(path, documentType));
  }
  CadDocument* ActivateDoc(const std::string& path) override {
    faults_.calls.push_back("ActivateDoc " + path);
    if (path == faults_.noDocument) {
      failure_ = "Cannot activate " + path + ": no window";
      return nullptr;
    }
    CadDocument* document = ForwardingCadApplication::ActivateDoc(path);
    if (!Passed(document != nullptr)) return nullptr;
    auto& wrapped = documents_[path];
    wrapped = std::make_unique<Document>(*this, path, *document);
    return wrapped.get();
  }
  void CloseDoc(const std::string& path) override {
    faults_.calls.push_back("CloseDoc " + path);
    ForwardingCadApplication::CloseDoc(path);
  }
  void SetUserPreferenceToggle(UserPreferenceToggle toggle, bool value) override {
    faults_.calls.push_back("SetUserPreferenceToggle " + std::to_string(static_cast<int>(toggle)) + " " +
                            (value ? "1" : "0"));
    ForwardingCadApplication::SetUserPreferenceToggle(toggle, value);
  }
  bool ReplaceReferencedDocument(const std::string& referencingFile, const std::string& referencedPath,
                                 const std::string& newPath) override {
    faults_.calls.push_back("ReplaceReferencedDocument " + referencingFile + " " + referencedPath + " " + newPath);
    if (referencingFile == faults_.refuseReplaceIn)
      return Fail("Cannot replace the references in " + referencingFile + ": the file is locked");
    return Passed(ForwardingCadApplication::ReplaceReferencedDocument(referencingFile, referencedPath, newPath));
  }
  std::string LastFailure() const override {
    return failure_.empty() ? ForwardingCadApplication::LastFailure() : failure_;
  }

 private:
  class Document : public CadDocument {
   public:
    Document(FaultyCad& cad, std::string path, CadDocument& inner) : cad_(cad), path_(std::move(path)), inner_(inner) {}
    bool Save2(bool silent) override {
      cad_.faults_.calls.push_back("Save2 " + path_);
      if (path_ == cad_.faults_.refuseSave) return cad_.Fail("Saving " + path_ + ": the vault is off line");
      return cad_.Passed(inner_.Save2(silent));
    }

   private:
    FaultyCad& cad_;
    std::string path_;
    CadDocument& inner_;
  };

  bool Fail(std::string reason) {
    failure_ = std::move(reason);
    return false;
  }
  // A failure of the real application is the newest: its reason counts.
  bool Passed(bool ok) {
    if (!ok) failure_.clear();
    return ok;
  }

  CadFaults& faults_;
  std::map<std::string, std::unique_ptr<Document>> documents_;
  std::string failure_;
};

// Keeps the script file as the host finds it at every save, in save order.
class ScriptRecorder : public HostCommandRecorder {
 public:
  ScriptRecorder(host::LocalPlatform& platform) : HostCommandRecorder(platform), platform_(platform) {}
  bool OnSave(const std::string& documentPath, std::string& error) override {
    std::ifstream in(platform_.Config().tempFolder / "vlmscrpt.out", std::ios::binary);
    scripts.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
    saved.push_back(documentPath);
    return HostCommandRecorder::OnSave(documentPath, error);
  }
  std::vector<std::string> scripts;
  std::vector<std::string> saved;

 private:
  host::LocalPlatform& platform_;
};

// Every directory ("/" at the end) and file below a host folder, with the
// bytes of each file.
inline std::map<std::string, std::string> TreeSnapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    if (entry.is_directory()) {
      entries[name + "/"] = "";
    } else {
      entries[name] = fs::ReadHostFile(entry.path());
    }
  }
  return entries;
}

// A wizard started on selection in an installation, as the PDM environment
// starts it, with hooks on its file services and its CAD application object
// and every command to the PDM host recorded.
class DuplicationWizard {
 public:
  DuplicationWizard(const std::filesystem::path& installation, const std::string& selection)
      : wizard_(std::make_unique<LocalWizard>(
            installation, selection,
            WizardDecorators{.files = Keep<FileServices>(files_),
                             .database = Keep<Database>(database_),
                             .cad = [this](std::unique_ptr<CadApplication> application) {
                               return std::make_unique<FaultyCad>(std::move(application), cad_);
                             }})) {
    if (wizard_->Start() != StartupOutcome::FormOpened)
      throw std::runtime_error("the wizard did not open on " + selection);
    host_ = std::make_unique<ScriptRecorder>(wizard_->platform);
    before_ = Drive();
  }

  WizardContext& ctx() { return wizard_->ctx; }
  WizardForm& form() { return wizard_->ctx.form; }
  host::LocalPlatform& platform() { return wizard_->platform; }
  ScriptRecorder& host() { return *host_; }
  HookedFiles& files() { return *files_; }
  HookedDatabase& database() { return *database_; }
  CadFaults& cad() { return cad_; }
  ScriptedUi& ui() { return wizard_->ui; }

  // "Simulate Duplication"; throws when the plan does not hold.
  void Simulate() {
    form().testcopy.Click();
    if (!form().IsSimulationValid()) throw std::runtime_error("the simulation failed: " + ctx().RunMessage);
  }
  // Simulates the plan of the whole structure, its copies registered or not
  // and not opened afterwards. belowNewRoot: the copies go below the new
  // root C:\NEW\ with the sources' sub-directories; beside their sources
  // otherwise.
  void PlanWholeStructure(bool registered, bool belowNewRoot) {
    form().Register.SetValue(registered);
    form().OpenAsm.SetValue(false);
    if (belowNewRoot) {
      form().NewDir.Click();
      form().NewDirectory.SetText("C:\\NEW\\");
      form().Flat_Structure.SetValue(true);
    }
    Simulate();
  }
  // "Duplicate Document".
  void Duplicate() {
    if (!form().DupAssembly.Click()) throw std::runtime_error("DupAssembly takes no click");
  }

  std::filesystem::path HostPath(const std::string& windowsPath) const {
    const auto path = wizard_->platform.Drives().ToHost(windowsPath);
    if (!path) throw std::runtime_error(windowsPath + " is on no mapped drive");
    return *path;
  }
  // The drive C: as it is now, and as it was when the wizard opened.
  std::map<std::string, std::string> Drive() const { return TreeSnapshot(HostPath("C:\\")); }
  const std::map<std::string, std::string>& DriveBefore() const { return before_; }

  // The entries of the drive that were there before and changed or went.
  std::vector<std::string> ChangedSources() const {
    const auto now = Drive();
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before_) {
      const auto found = now.find(name);
      if (found == now.end() || found->second != bytes) changed.push_back(name);
    }
    return changed;
  }

 private:
  HookedFiles* files_ = nullptr;  // the wizard's, set as it is made
  HookedDatabase* database_ = nullptr;
  CadFaults cad_;  // outlives the wizard that uses it
  std::unique_ptr<LocalWizard> wizard_;
  std::unique_ptr<ScriptRecorder> host_;  // first to go, while the host still stands
  std::map<std::string, std::string> before_;
};

}  // namespace velmora::test
