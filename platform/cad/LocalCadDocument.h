#pragma once

#include <filesystem>
#include <string>

#include "cad/DocumentFile.h"
#include "pdm/CadApplication.h"

namespace velmora::cad {

class LocalCadApplication;

// A document open in the local CAD application: its content as it was opened.
class LocalCadDocument : public CadDocument {
 public:
  LocalCadDocument(LocalCadApplication& application, std::string path, std::filesystem::path hostPath,
                   DocumentFile content)
      : application_(application),
        path_(std::move(path)),
        hostPath_(std::move(hostPath)),
        content_(std::move(content)) {}

  // Rewrites the file, then lets the add-ins (the PDM host registers here) act
  // on the saved file. True only when the write and every add-in succeeded.
  bool Save2(bool silent) override;

  const std::string& Path() const { return path_; }
  const DocumentFile& Content() const { return content_; }

 private:
  LocalCadApplication& application_;
  std::string path_;
  std::filesystem::path hostPath_;
  DocumentFile content_;
};

}  // namespace velmora::cad
