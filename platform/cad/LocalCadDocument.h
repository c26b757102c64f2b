#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "cad/DocumentFile.h"
#include "pdm/CadApplication.h"

namespace velmora::cad {

class LocalCadApplication;

// A document open in the local CAD application: its content as it was opened,
// its file held open (DocumentFile, HeldDocumentFile).
class LocalCadDocument : public CadDocument {
 public:
  // Throws DocumentFileError when the file is no document.
  LocalCadDocument(LocalCadApplication& application, std::string path, const std::filesystem::path& hostPath)
      : application_(application), path_(std::move(path)), file_(hostPath) {}

  // Saves the document as it was opened (a file nobody touched since is not
  // written again), then lets the add-ins (the PDM host registers here) act
  // on the saved file. True only when the save and every add-in succeeded.
  bool Save2(bool silent) override;

  const std::string& Path() const { return path_; }

 private:
  LocalCadApplication& application_;
  std::string path_;
  HeldDocumentFile file_;
};

}  // namespace velmora::cad
