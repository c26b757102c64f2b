/*
 * Opens, saves, closes and edits CAD document files named by Windows paths, turning each path into
 * a host path before the file system is touched. The open documents sit in one vector that
 * FindOpen searches; OpenDoc and CloseDoc change it and then pass the new list on through
 * TellOpenDocuments. A document's save comes back here twice, first to ChangeBeneath for the write
 * and then to TellAddInsOfSave. OpenDoc and ReplaceReferencedDocument refuse through
 * ReportFailure, which stores the text for LastFailure before the sink gets it.
 */
#include "cad/LocalCadApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cad/DocumentFile.h"
#include "cad/LocalCadDocument.h"
#include "files/FileServices.h"
#include "text/BoundedQuote.h"
#include "text/UpperCaseKey.h"

namespace velmora::cad {

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" in "ba" gives "baa" and ends.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
  // An empty text is found at every position, so the loop below would never end.
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

LocalCadApplication::LocalCadApplication(fs::DriveMap driveMap, MessageSink messageSink)
    : driveMap_(std::move(driveMap)), messageSink_(std::move(messageSink)) {}

LocalCadApplication::~LocalCadApplication() = default;

void LocalCadApplication::RegisterAddIn(const std::string& module, CadAddIn& addIn) {
  // emplace leaves an existing entry alone, so after the throw the first add-in is still
  // registered.
  if (!addIns_.emplace(module, &addIn).second)
    throw std::invalid_argument(fmt::format("An add-in is already registered under the module {}", module));
}

void LocalCadApplication::UnregisterAddIn(const std::string& module) { addIns_.erase(module); }

auto LocalCadApplication::FindOpen(std::string_view path) const
    -> std::vector<std::unique_ptr<LocalCadDocument>>::const_iterator {
  return std::find_if(openDocuments_.begin(), openDocuments_.end(),
                      [&](const auto& document) { return EqualsIgnoreCase(document->Path(), path); });
}

bool LocalCadApplication::IsOpen(std::string_view path) const { return FindOpen(path) != openDocuments_.end(); }

std::vector<std::string> LocalCadApplication::OpenDocumentPaths() const {
  std::vector<std::string> paths;
  for (const auto& document : openDocuments_) paths.push_back(document->Path());
  return paths;
}

// One add-in's failure does not stop the others: each is told, in the order of the module names.
// When two fail, the user gets two messages and LastFailure keeps the second.
bool LocalCadApplication::TellAddInsOfSave(const std::string& path) {
  bool ok = true;
  for (const auto& [module, addIn] : addIns_) {
    std::string error;
    bool saved = false;
    try {
      saved = addIn->OnSave(path, error);
    } catch (const std::exception& failure) {
      // saved is still false here, so an add-in that throws counts as failed with the exception's
      // text as its reason.
      error = failure.what();
    }
    if (saved) continue;
    ok = false;
    ReportFailure(error.empty() ? fmt::format("Saving {}: the add-in {} failed", BoundedQuote(path), module)
                                : fmt::format("Saving {}: {}", BoundedQuote(path), error));
  }
  return ok;
}

// The target is split at its first '@': "Host@Run@x" looks up the module "Host" and calls "Run@x".
// The default comes back for a target without '@', an unknown module, an add-in that gives no
// value and one that throws, so the number alone does not tell these cases apart.
long LocalCadApplication::CallBack(const std::string& target, long defaultValue, const std::string& argument) {
  const std::size_t at = target.find('@');
  if (at == std::string::npos) return defaultValue;
  const auto addIn = addIns_.find(target.substr(0, at));
  if (addIn == addIns_.end()) return defaultValue;
  try {
    return addIn->second->Call(target.substr(at + 1), argument).value_or(defaultValue);
  } catch (const std::exception& failure) {
    // The caller sees only the number; the reason must not be lost.
    SendMsgToUser(fmt::format("{}: {}", target, failure.what()));
    return defaultValue;
  }
}

void LocalCadApplication::SendMsgToUser(const std::string& text) {
  if (messageSink_) messageSink_(text);
}

void LocalCadApplication::ReportFailure(const std::string& text) {
  // Stored before the sink is called, so the text is kept even if the sink throws.
  lastFailure_ = text;
  SendMsgToUser(text);
}

std::string LocalCadApplication::InWindowsPath(std::string text, const std::string& path) const {
  const auto hostPath = driveMap_.ToHost(path);
  // Without a host path there is nothing to look for, and the text goes back unchanged.
  if (!hostPath) return text;
  const std::string host = hostPath->string();
  for (std::size_t at = text.find(host); at != std::string::npos; at = text.find(host, at + path.size()))
    text.replace(at, host.size(), path);
  return text;
}

bool LocalCadApplication::OpenDoc(const std::string& path, CadDocumentType /*every kind opens alike*/) {
  // A document that is already open counts as success: no second entry is made and the observer is
  // not called.
  if (IsOpen(path)) return true;
  const auto refuse = [&](const std::string& reason) {
    ReportFailure(fmt::format("Cannot open {}: {}", BoundedQuote(path), reason));
    return false;
  };
  const auto hostPath = resolver_.ForReading(path);
  if (!hostPath) return refuse("its drive is not mapped");
  std::error_code error;
  // With an error code, exists does not throw a filesystem_error, which nothing here would catch.
  if (!std::filesystem::exists(*hostPath, error)) return refuse("the file does not exist");
  try {
    // The document is built before the vector changes, so a constructor that throws leaves the
    // list as it was.
    openDocuments_.push_back(std::make_unique<LocalCadDocument>(*this, path, *hostPath));
  } catch (const DocumentFileError& failure) {
    return refuse(InWindowsPath(failure.what(), path));
  }
  TellOpenDocuments();
  return true;
}

// The document stays owned by the application. The vector holds pointers, so opening or closing
// other documents does not move it; closing this one ends the returned pointer's life.
CadDocument* LocalCadApplication::ActivateDoc(const std::string& path) {
  if (const auto document = FindOpen(path); document != openDocuments_.end()) return document->get();
  // No message: the caller sees the missing document and asks LastFailure.
  lastFailure_ = fmt::format("Cannot activate {}: the document is not open", BoundedQuote(path));
  return nullptr;
}

void LocalCadApplication::CloseDoc(const std::string& path) {
  if (const auto document = FindOpen(path); document != openDocuments_.end()) {
    // Destroys the document without saving it, so the list given to the observer next no longer
    // has its path.
    openDocuments_.erase(document);
    TellOpenDocuments();
  }
}

void LocalCadApplication::TellOpenDocuments() {
  if (!openDocumentsChanged_) return;
  try {
    openDocumentsChanged_(OpenDocumentPaths());
  } catch (const std::exception& failure) {
    SendMsgToUser(failure.what());
  }
}

bool LocalCadApplication::GetUserPreferenceToggle(UserPreferenceToggle toggle) {
  const auto value = toggles_.find(toggle);
  // A toggle that was never set reads as false.
  return value != toggles_.end() && value->second;
}

void LocalCadApplication::SetUserPreferenceToggle(UserPreferenceToggle toggle, bool value) { toggles_[toggle] = value; }

bool LocalCadApplication::ReplaceReferencedDocument(const std::string& referencingFile,
                                                    const std::string& referencedPath, const std::string& newPath) {
  auto refuse = [&](const std::string& reason) {
    ReportFailure(fmt::format("Cannot replace the references in {}: {}", BoundedQuote(referencingFile), reason));
    return false;
  };
  if (IsOpen(referencingFile)) return refuse("the document is open");
  if (!driveMap_.ToHost(referencingFile)) return refuse("its drive is not mapped");
  try {
    // The references are edited in the existing file, so ChangeOf::File is asked for and a missing
    // file is refused.
    ChangeBeneath(referencingFile, ChangeOf::File,
                  [&](const std::filesystem::path& file) { ReplaceReferences(file, referencedPath, newPath); });
    return true;
  } catch (const DocumentFileError& failure) {
    return refuse(InWindowsPath(failure.what(), referencingFile));
  }
}

// Resolves the path, picks the host path that suits the kind of change and runs the change on it.
// Failures of the resolver and of the change both leave as DocumentFileError, the one type that
// Save2 and ReplaceReferencedDocument catch.
void LocalCadApplication::ChangeBeneath(const std::string& path, ChangeOf what,
                                        const std::function<void(const std::filesystem::path&)>& change) const {
  const std::string writing = "Cannot write " + path;
  // Must live until change has returned, because it holds open the directory that the access path
  // leads through.
  fs::PlaceBeneath place = [&] {
    try {
      return resolver_.ForChange(path, writing);
    } catch (const FileError& failure) {
      throw DocumentFileError(failure.what());
    }
  }();
  // Only a change in place needs an existing entry; a change by name goes on without one.
  if (what == ChangeOf::File && !place.entry)
    throw DocumentFileError(writing + ": " + std::make_error_code(std::errc::no_such_file_or_directory).message());
  const std::filesystem::path access = what == ChangeOf::File ? place.EntryPath() : place.NamePath();
  try {
    change(access);
  } catch (const DocumentFileError& failure) {
    // The messages name the file as it is known, not the descriptor's link.
    const auto shown = driveMap_.ToHost(path);
    // Puts the drive map's host path back, which InWindowsPath can then find. If access is
    // /x/7/a.prt and the drive map gives /srv/p/a.prt for P:\a.prt, "Cannot write /x/7/a.prt"
    // names /srv/p/a.prt here and P:\a.prt in the caller's message.
    throw DocumentFileError(ReplacedAll(failure.what(), access.string(), shown ? shown->string() : path));
  }
}

bool LocalCadApplication::IsDocumentFile(const std::string& path) {
  // As written first: the usual case costs no look more than the file's own.
  const auto written = driveMap_.ToHostAsWritten(path);
  if (!written) return false;
  if (cad::IsDocumentFile(*written)) return true;
  const auto matched = driveMap_.ToHostInAnyCase(path);
  // A match equal to the path as written was already looked at above and is not read again.
  return matched && *matched != *written && cad::IsDocumentFile(*matched);
}

// Tries to open the file just to learn the system's reason. An empty result means that it opened,
// that it is not there or that its drive is not mapped.
std::string LocalCadApplication::ReadFailure(const std::string& path) {
  const auto hostPath = driveMap_.ToHost(path);
  if (!hostPath) return {};
  // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO.
  const int fd = ::open(hostPath->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    return {};
  }
  const int error = errno;
  // Not there at all is no failure to read: the callers say so in their words.
  if (error == ENOENT || error == ENOTDIR) return {};
  return std::strerror(error);
}

std::vector<std::string> LocalCadApplication::InContextReferences(const std::string& path) {
  std::vector<std::string> paths;
  const auto hostPath = driveMap_.ToHost(path);
  if (!hostPath) return paths;
  try {
    for (Reference& reference : ReadReferences(*hostPath)) {
      if (reference.kind == ReferenceKind::InContext) paths.push_back(std::move(reference.path));
    }
  } catch (const DocumentFileError&) {
    paths.clear();  // missing, unreadable or no document: nothing to match
  }
  return paths;
}

}  // namespace velmora::cad
