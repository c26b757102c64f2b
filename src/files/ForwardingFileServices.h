/*
 * Wraps one FileServices object in another: an override runs the BeforeEachCall hook, then passes
 * its arguments unchanged to inner_ and gives back the result. BeginMakeDurable alone skips the
 * hook. An exception from the hook leaves the method before inner_ is reached, so the operation
 * does not happen.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/FileServices.h"

namespace velmora {

// File services that hand every call to other file services, after
// BeforeEachCall. A wrapper that changes a few calls (a fault, a log, a kill
// point) derives from it and overrides only those.
class ForwardingFileServices : public FileServices {
 public:
  // inner must outlive this object; it may be a member of the derived class.
  explicit ForwardingFileServices(FileServices& inner) : inner_(inner) {}

  // The comma operator runs the hook first, drops its void result and returns the right-hand
  // value.
  bool FileExists(std::string_view path) const override { return (BeforeEachCall(), inner_.FileExists(path)); }
  bool DirectoryExists(std::string_view path) const override {
    return (BeforeEachCall(), inner_.DirectoryExists(path));
  }
  bool HostCanName(std::string_view path) const override { return (BeforeEachCall(), inner_.HostCanName(path)); }
  void CreateDirectory(std::string_view path) override {
    BeforeEachCall();
    inner_.CreateDirectory(path);
  }
  // The witness goes on as it is, so inner_ calls it and no further hook runs around that call.
  FileIdentity CreateNewDirectory(std::string_view path, const CreationWitness& made) override {
    BeforeEachCall();
    return inner_.CreateNewDirectory(path, made);
  }
  void CopyFile(std::string_view source, std::string_view destination) override {
    BeforeEachCall();
    inner_.CopyFile(source, destination);
  }
  // Default arguments follow the static type of the object, so this one must stay equal to the one
  // in FileServices.
  FileIdentity CopyNewFile(std::string_view source, std::string_view destination, const CreationWitness& made,
                           NewCopy attributes = NewCopy::AsSource) override {
    BeforeEachCall();
    return inner_.CopyNewFile(source, destination, made, attributes);
  }
  void ReplaceFile(std::string_view source, std::string_view destination) override {
    BeforeEachCall();
    inner_.ReplaceFile(source, destination);
  }
  void DeleteFile(std::string_view path) override {
    BeforeEachCall();
    inner_.DeleteFile(path);
  }
  void RemoveDirectory(std::string_view path) override {
    BeforeEachCall();
    inner_.RemoveDirectory(path);
  }
  std::optional<FileIdentity> IdentityOf(std::string_view path) const override {
    return (BeforeEachCall(), inner_.IdentityOf(path));
  }
  RemovalOutcome RemoveOwned(std::string_view path, const FileIdentity& identity) override {
    BeforeEachCall();
    return inner_.RemoveOwned(path, identity);
  }
  void MakeDurable(const std::vector<std::string>& paths) override {
    BeforeEachCall();
    inner_.MakeDurable(paths);
  }
  // A head start that changes and promises nothing, so not a call to count.
  void BeginMakeDurable(const std::vector<std::string>& paths) override { inner_.BeginMakeDurable(paths); }
  int GetAttributes(std::string_view path) const override { return (BeforeEachCall(), inner_.GetAttributes(path)); }
  void SetAttributes(std::string_view path, int attributes) override {
    BeforeEachCall();
    inner_.SetAttributes(path, attributes);
  }
  std::vector<std::string> ReadTextLines(std::string_view path) const override {
    return (BeforeEachCall(), inner_.ReadTextLines(path));
  }
  void WriteText(std::string_view path, std::string_view text, TextMode mode) override {
    BeforeEachCall();
    inner_.WriteText(path, text, mode);
  }
  bool HostFileExists(const HostPath& path) const override { return (BeforeEachCall(), inner_.HostFileExists(path)); }
  std::vector<std::string> ReadHostLines(const HostPath& path) const override {
    return (BeforeEachCall(), inner_.ReadHostLines(path));
  }
  // The inherited version would loop over this object's ReadHostLines and copy each line;
  // forwarding keeps the inner object's own way of visiting. A derived class that changes
  // ReadHostLines must therefore change this too.
  void VisitHostLines(const HostPath& path, const LineVisitor& line) const override {
    BeforeEachCall();
    inner_.VisitHostLines(path, line);
  }
  void WriteHostText(const HostPath& path, std::string_view text, TextMode mode) override {
    BeforeEachCall();
    inner_.WriteHostText(path, text, mode);
  }
  std::vector<std::string> ListHostFolder(const HostPath& directory) const override {
    return (BeforeEachCall(), inner_.ListHostFolder(directory));
  }
  // Counts as a call as well: WriteHostText(TempFolder().Join(name), text, mode) runs the hook
  // twice.
  HostPath TempFolder() const override { return (BeforeEachCall(), inner_.TempFolder()); }

 protected:
  // Const because the queries call it too, so a derived class that counts calls here needs a
  // mutable counter.
  virtual void BeforeEachCall() const {}
  // Lets an override in a derived class reach the wrapped services without running the hook.
  FileServices& Inner() const { return inner_; }

 private:
  // Not owned. When it names a member of the derived class, that member is not yet constructed
  // while this base is, so the constructor may only bind it.
  FileServices& inner_;
};

}  // namespace velmora
