/*
 * Reads, writes and inspects files without going through the document-file code, so that tests can
 * damage a file and compare its exact bytes.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "cad/DocumentFile.h"

// Raw file access for the document-file tests.
namespace velmora::test {

inline std::string Bytes(const std::filesystem::path& file) {
  // Opened at its end, so tellg gives the size. A file that cannot be opened reads as empty, just
  // like an empty one.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline void PutBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string EveryByteValue(std::size_t size) {
  std::string payload(size, '\0');
  // Adding i / 256 shifts the pattern by one in each block: byte 255 is 255, but byte 256 is 1 and
  // not 0. Data misplaced by 256 bytes therefore does not look right.
  for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<char>((i + i / 256) % 256);
  return payload;
}

inline ino_t Inode(const std::filesystem::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_ino;
}

inline long EntryCount(const std::filesystem::path& dir) {
  // Counts direct entries only, without going into subfolders, and throws when the folder cannot
  // be opened.
  return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
}

// The call throws DocumentFileError naming the file and holding the reason text.
inline void ExpectDocumentFileError(const std::function<void()>& call, const std::filesystem::path& file,
                                    const std::string& reason) {
  try {
    call();
    // Reached only when the call returned normally; an exception of another type leaves this
    // helper and fails the test.
    ADD_FAILURE() << "no DocumentFileError for " << file;
  } catch (const cad::DocumentFileError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
  }
}

}  // namespace velmora::test
