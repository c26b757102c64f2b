#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace velmora::test {

// The executables under test; the build passes their paths.
inline std::filesystem::path DupwizExecutable() { return VELMORA_DUPWIZ_EXE; }
inline std::filesystem::path VaultExecutable() { return VELMORA_DUPWIZ_VAULT_EXE; }

// The whole environment of a run: nothing of the caller's leaks in, and the
// locale is C, so that output does not depend on the machine.
inline std::map<std::string, std::string> IsolatedEnvironment(const std::filesystem::path& home) {
  return {
      {"PATH", "/usr/bin:/bin"},
      {"LC_ALL", "C"},
      {"HOME", home.string()},
      {"TMPDIR", home.string()},
      {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"},
      {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"},
      {"QT_QPA_PLATFORM", "offscreen"},
  };
}

}  // namespace velmora::test
