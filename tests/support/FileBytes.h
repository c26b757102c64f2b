#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velmora::test {

// The bytes of the file at path; "" when there is none.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmora::test
