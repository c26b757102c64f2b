#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/DocumentType.h"

namespace velmora {

// The CAD application's user-preference toggles the wizard switches, by the
// CAD application's numbers. Registration switches this one off and restores
// it afterwards; what it controls is the CAD application's matter.
enum class UserPreferenceToggle { Registration = 14 };

// A document object of the CAD application, as ActivateDoc returns it.
class CadDocument {
 public:
  virtual ~CadDocument() = default;
  // Saves the document. silent: save without questions. True when the save and
  // everything the add-ins do during it (PDM registration) succeeded.
  virtual bool Save2(bool silent) = 0;
};

// The calls the wizard makes on the CAD application, arguments in call order.
class CadApplication {
 public:
  virtual ~CadApplication() = default;

  // Runs the add-in function named by target ("MODULE@Function") with the
  // argument; the default value when no add-in answers.
  virtual long CallBack(const std::string& target, long defaultValue, const std::string& argument) = 0;
  virtual void SendMsgToUser(const std::string& text) = 0;
  // True when the document is open afterwards; false when the file is
  // missing or no document of the application (LastFailure says why).
  virtual bool OpenDoc(const std::string& path, CadDocumentType documentType) = 0;
  // The open document at path made active, or nullptr when it is not open.
  virtual CadDocument* ActivateDoc(const std::string& path) = 0;
  virtual void CloseDoc(const std::string& path) = 0;
  virtual bool GetUserPreferenceToggle(UserPreferenceToggle toggle) = 0;
  virtual void SetUserPreferenceToggle(UserPreferenceToggle toggle, bool value) = 0;
  // Inside referencingFile (not open), points every reference to referencedPath
  // at newPath. False when the file cannot be read or written or is no document.
  virtual bool ReplaceReferencedDocument(const std::string& referencingFile, const std::string& referencedPath,
                                         const std::string& newPath) = 0;
  // True when the file at path is a document of the application, whole
  // enough to be opened and to have its references replaced; false for a
  // missing file and for anything else. Opens nothing and reports nothing.
  virtual bool IsDocumentFile(const std::string& path) = 0;
  // The full paths that the document file at path references in context, in
  // the order of its reference table; none when the file is missing or no
  // document. Opens nothing and reports nothing.
  virtual std::vector<std::string> InContextReferences(const std::string& path) = 0;
  // Why the file at path cannot be read ("Permission denied"), its folders
  // included; empty when it can be read or is not there at all.
  virtual std::string ReadFailure(const std::string& path) = 0;
  // Why the last call that failed (OpenDoc, ActivateDoc, ReplaceReferencedDocument,
  // or Save2 of one of the application's documents) failed; empty before any
  // failure.
  virtual std::string LastFailure() const = 0;
};

// The CAD application cannot be reached.
class CadUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates an automation object of the running CAD application: every call
// gives a new object on the same running application. Throws CadUnavailable
// when none runs.
class CadConnector {
 public:
  virtual ~CadConnector() = default;
  virtual std::unique_ptr<CadApplication> Attach() = 0;
};

}  // namespace velmora
