#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::cad {

// One state of a file: which file it is, its size, times and mode. The change
// time moves with every write, permission change, rename and link count
// change, so an equal version is a file nobody touched in between.
struct FileVersion {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;   // nanoseconds
  std::uint32_t mode = 0;

  bool operator==(const FileVersion&) const = default;
};

// The version of the file a path names now (symbolic links followed); no
// value when there is none or it cannot be inspected.
std::optional<FileVersion> VersionAt(const std::filesystem::path& file);

// A regular file read and written at given offsets. Every failure throws
// DocumentFileError naming the file.
class RandomAccessFile {
 public:
  enum class Mode { Read, ReadWrite };

  RandomAccessFile(const std::filesystem::path& file, Mode mode);
  ~RandomAccessFile();
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;

  // The file as it was when it was opened.
  const FileVersion& Opened() const { return opened_; }
  // The open file as it is now, wherever its name went since.
  FileVersion Current() const;
  // Exactly length bytes from offset; a shorter file is an error.
  std::string ReadAt(std::uint64_t offset, std::uint64_t length) const;
  void WriteAt(std::uint64_t offset, std::string_view bytes);
  void Truncate(std::uint64_t size);

 private:
  [[noreturn]] void Fail(const char* action, int error) const;

  std::filesystem::path file_;
  int fd_ = -1;
  FileVersion opened_;
};

}  // namespace velmora::cad
