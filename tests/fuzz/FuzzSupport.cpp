#include "FuzzTarget.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fs/HostTextFile.h"

namespace velmora::fuzz {
namespace {

namespace fsys = std::filesystem;

fsys::path ScratchBase() {
  std::error_code error;
  if (fsys::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fsys::temp_directory_path();
}

class Scratch {
 public:
  Scratch() : path_(ScratchBase() / ("velmora-fuzz-" + std::to_string(::getpid()))) {
    // Clears what an earlier process with the same id may have left; abort() in Broken skips the
    // destructor.
    fsys::remove_all(path_);
    fsys::create_directories(path_);
  }
  ~Scratch() {
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ignored;
    fsys::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fsys::path& Path() const { return path_; }

 private:
  fsys::path path_;
};

}  // namespace

void Broken(std::string_view what) {
  // A string_view need not end in a null character, hence the explicit length.
  std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

const fsys::path& ScratchFolder() {
  // Created on first use and then shared by all later calls.
  static const Scratch scratch;
  return scratch.Path();
}

fsys::path WriteScratchFile(std::string_view name, std::string_view bytes) {
  fsys::path file = ScratchFolder() / fsys::path(name);
  fs::WriteHostFile(file, bytes, false);
  return file;
}

}  // namespace velmora::fuzz
