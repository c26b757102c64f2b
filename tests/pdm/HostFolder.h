#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "fs/LocalFileServices.h"

namespace velmora::test {

// A fresh folder with the local file services on it (no drive mapped); the
// folder is their temporary folder.
class HostFolder {
 public:
  FileServices& Files() { return files_; }
  std::string Root() const { return dir_.path().string(); }
  std::filesystem::path Path(const std::string& relative) const { return dir_ / relative; }

  void Write(const std::string& relative, const std::string& text) {
    const auto path = Path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Remove(const std::string& relative) { std::filesystem::remove(Path(relative)); }

 private:
  TempDir dir_;
  fs::LocalFileServices files_{fs::DriveMap(), dir_.path()};
};

}  // namespace velmora::test
