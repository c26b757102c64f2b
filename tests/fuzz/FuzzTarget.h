#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Every fuzz target defines this entry point. libFuzzer calls it in the fuzz
// build; the replay driver calls it with each kept input in the ordinary build.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace velmora::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A property the code under test broke: says which and aborts, so that the
// fuzzer keeps the input as a crash.
[[noreturn]] void Broken(std::string_view what);
inline void Check(bool holds, std::string_view what) {
  if (!holds) Broken(what);
}

// A private folder of this process for the files a target reads, removed when
// the process ends. On a RAM disk when there is one: targets that sync their
// writes stay fast.
const std::filesystem::path& ScratchFolder();
// Writes bytes as the file at name inside ScratchFolder() and returns its path.
std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes);

}  // namespace velmora::fuzz
