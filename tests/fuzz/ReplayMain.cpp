// Replays kept inputs through a fuzz target without libFuzzer, so that the
// ordinary build checks every input that ever failed. Arguments are files or
// folders of files; a folder that does not exist holds no input. A broken
// property or a sanitizer report ends the run with a failure.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace {

namespace fsys = std::filesystem;

void Replay(const fsys::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
    std::exit(2);
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::printf("replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
  std::fflush(stdout);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fsys::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fsys::path given(argv[i]);
    std::error_code error;
    if (fsys::is_directory(given, error)) {
      for (const auto& entry : fsys::directory_iterator(given))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (fsys::exists(given, error)) {
      inputs.push_back(given);
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no input found\n");
    return 2;
  }
  std::sort(inputs.begin(), inputs.end());
  for (const fsys::path& input : inputs) Replay(input);
  std::printf("replay: %zu inputs passed\n", inputs.size());
  return 0;
}
