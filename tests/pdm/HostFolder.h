#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "files/FileServices.h"

namespace velmora::test {

// Plain host-path file services on one folder, which is also the temporary
// folder.
class HostFileServices : public FileServices {
 public:
  explicit HostFileServices(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool FileExists(std::string_view path) const override { return std::filesystem::is_regular_file(Host(path)); }
  bool DirectoryExists(std::string_view path) const override { return std::filesystem::is_directory(Host(path)); }
  void CreateDirectory(std::string_view path) override { std::filesystem::create_directory(Host(path)); }
  void CopyFile(std::string_view source, std::string_view destination) override {
    std::filesystem::copy_file(Host(source), Host(destination), std::filesystem::copy_options::overwrite_existing);
  }
  void ReplaceFile(std::string_view source, std::string_view destination) override {
    std::filesystem::rename(Host(source), Host(destination));
  }
  void DeleteFile(std::string_view path) override { std::filesystem::remove(Host(path)); }
  int GetAttributes(std::string_view) const override { return 0; }
  void SetAttributes(std::string_view, int) override {}

  std::vector<std::string> ReadTextLines(std::string_view path) const override {
    std::ifstream in(Host(path), std::ios::binary);
    if (!in) throw FileError("Cannot open " + std::string(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  void WriteText(std::string_view path, std::string_view text, TextMode mode) override {
    std::ofstream out(Host(path), std::ios::binary | (mode == TextMode::Append ? std::ios::app : std::ios::trunc));
    if (!out) throw FileError("Cannot write " + std::string(path));
    out << text;
  }
  std::vector<std::string> ListFolder(std::string_view directory) const override {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host(directory))) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    return names;
  }
  std::string JoinPath(std::string_view directory, std::string_view relative) const override {
    std::string tail(relative);
    std::replace(tail.begin(), tail.end(), '\\', '/');
    return (std::filesystem::path(directory) / tail).string();
  }
  std::string TempFolder() const override { return folder_.string(); }

 private:
  static std::filesystem::path Host(std::string_view path) { return std::filesystem::path(std::string(path)); }
  std::filesystem::path folder_;
};

// A fresh folder with file services on it; the folder is their temporary folder.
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
  HostFileServices files_{dir_.path()};
};

}  // namespace velmora::test
