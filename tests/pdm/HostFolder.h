#pragma once

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "fs/LocalFileServices.h"

namespace velmora::test {

// A fresh folder with the local file services on it (no drive mapped); the
// folder is their temporary folder.
class HostFolder {
 public:
  FileServices& Files() { return files_; }
  HostPath Root() const { return HostPath(dir_.path().string()); }
  std::filesystem::path Path(const std::string& relative) const { return dir_ / relative; }

  void Write(const std::string& relative, const std::string& text) { dir_.Write(relative, text); }
  std::string Read(const std::string& relative) const { return dir_.Read(relative); }
  void Remove(const std::string& relative) { std::filesystem::remove(Path(relative)); }

 private:
  TempDir dir_;
  fs::LocalFileServices files_{fs::DriveMap(), dir_.path()};
};

}  // namespace velmora::test
