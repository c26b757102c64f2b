#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::cad {

// A regular file read and written at given offsets. Every failure throws
// DocumentFileError naming the file.
class RandomAccessFile {
 public:
  enum class Mode { Read, ReadWrite };

  RandomAccessFile(const std::filesystem::path& file, Mode mode);
  ~RandomAccessFile();
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;

  std::uint64_t Size() const;
  // Exactly length bytes from offset; a shorter file is an error.
  std::string ReadAt(std::uint64_t offset, std::uint64_t length) const;
  void WriteAt(std::uint64_t offset, std::string_view bytes);
  // Makes everything written so far durable before the caller goes on.
  void Sync();
  void Truncate(std::uint64_t size);

 private:
  [[noreturn]] void Fail(const char* action, int error) const;

  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace velmora::cad
