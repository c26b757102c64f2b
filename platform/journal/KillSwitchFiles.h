#pragma once

#include <memory>

#include "files/FileServices.h"
#include "journal/KillSwitch.h"

namespace velmora::journal {

// File services that pass the kill switch before every call and then do what
// the wrapped services do; only an armed kill switch puts them in place.
class KillSwitchFiles : public FileServices {
 public:
  KillSwitchFiles(std::unique_ptr<FileServices> files, KillSwitch& killSwitch)
      : files_(std::move(files)), kill_(killSwitch) {}

  bool FileExists(std::string_view path) const override;
  bool DirectoryExists(std::string_view path) const override;
  void CreateDirectory(std::string_view path) override;
  void CopyFile(std::string_view source, std::string_view destination) override;
  void CopyNewFile(std::string_view source, std::string_view destination) override;
  void ReplaceFile(std::string_view source, std::string_view destination) override;
  void DeleteFile(std::string_view path) override;
  void RemoveDirectory(std::string_view path) override;
  int GetAttributes(std::string_view path) const override;
  void SetAttributes(std::string_view path, int attributes) override;
  std::vector<std::string> ReadTextLines(std::string_view path) const override;
  void WriteText(std::string_view path, std::string_view text, TextMode mode) override;
  std::vector<std::string> ListFolder(std::string_view directory) const override;
  bool HostFileExists(const HostPath& path) const override;
  std::vector<std::string> ReadHostLines(const HostPath& path) const override;
  void WriteHostText(const HostPath& path, std::string_view text, TextMode mode) override;
  std::vector<std::string> ListHostFolder(const HostPath& directory) const override;
  HostPath TempFolder() const override;

 private:
  std::unique_ptr<FileServices> files_;
  KillSwitch& kill_;
};

}  // namespace velmora::journal
