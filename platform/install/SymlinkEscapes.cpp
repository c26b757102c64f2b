#include "install/SymlinkEscapes.h"

#include <algorithm>

#include <fmt/format.h>

#include "files/WindowsPath.h"
#include "text/UpperCaseKey.h"

namespace velmora::install {
namespace {

// Roots compare as the drive map compares them: without regard to case,
// either separator standing for "\".
bool SameRoot(std::string_view a, std::string_view b) {
  const auto unify = [](std::string_view text) {
    std::string unified(text);
    std::replace(unified.begin(), unified.end(), '/', '\\');
    return unified;
  };
  return EqualsIgnoreCase(unify(a), unify(b));
}

bool Beneath(const std::filesystem::path& path, const std::filesystem::path& root) {
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

}  // namespace

std::string DescribeEscape(std::string_view path, const SymlinkEscape& escape) {
  const std::string root =
      fmt::format("{} {}", escape.root.rfind("\\\\", 0) == 0 ? "the share" : "the drive", escape.root);
  if (ComparablePath(escape.link) == ComparablePath(path))
    return fmt::format("{}: a symlink that leads outside {} (to {})", path, root, escape.target.string());
  return fmt::format("{}: reached through the symlink {}, which leads outside {} (to {})", path, escape.link, root,
                     escape.target.string());
}

const SymlinkEscapes::Root* SymlinkEscapes::FindRoot(std::string_view root) {
  if (roots_.empty()) {
    for (const fs::DriveMapping& mapping : drives_.Mappings()) {
      std::error_code error;
      std::filesystem::path resolved = std::filesystem::canonical(mapping.hostDirectory, error);
      roots_.push_back({mapping.root, error ? std::nullopt : std::optional(std::move(resolved))});
    }
  }
  for (const Root& candidate : roots_)
    if (SameRoot(candidate.name, root)) return &candidate;
  return nullptr;
}

SymlinkEscapes::Resolution SymlinkEscapes::Step(const std::string& windows, const std::filesystem::path& host,
                                                const Root& root) const {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(host, error);
  if (error || !std::filesystem::exists(status)) return {State::Missing, {}};
  if (!std::filesystem::is_symlink(status)) return {State::Beneath, {}};
  std::filesystem::path target = std::filesystem::canonical(host, error);
  if (error) return {State::Missing, {}};
  if (Beneath(target, *root.resolved)) return {State::Beneath, {}};
  return {State::Outside, {windows, std::move(target), root.name}};
}

SymlinkEscapes::Resolution SymlinkEscapes::Resolve(std::string_view path) {
  const std::string_view rootText = PathRoot(path);
  const Root* root = rootText.empty() ? nullptr : FindRoot(rootText);
  if (!root || !root->resolved) return {};
  const std::vector<std::string_view> names = ResolvedNames(path.substr(rootText.size()));
  if (names.empty()) return {State::Beneath, {}};

  // The directories from the root down, each resolved the first time a path
  // passes it; below a missing or escaping directory nothing is walked. They
  // are known by their text as written, which the drive map always maps to
  // one host directory.
  std::string windows(rootText);
  const Resolution* directory = nullptr;
  for (std::size_t i = 0; i + 1 < names.size() && (!directory || directory->state == State::Beneath); ++i) {
    windows += '\\';
    windows += names[i];
    auto known = directories_.find(windows);
    if (known == directories_.end()) {
      const std::optional<std::filesystem::path> step = drives_.ToHost(windows);
      Resolution walked = step ? Step(windows, *step, *root) : Resolution{};
      // A name on the way that is no directory (a file, or a symlink to one) leads to no file.
      std::error_code error;
      if (walked.state == State::Beneath && !std::filesystem::is_directory(*step, error)) walked.state = State::Missing;
      known = directories_.emplace(windows, std::move(walked)).first;
    }
    directory = &known->second;
  }
  const State state = directory ? directory->state : State::Beneath;
  const std::optional<std::filesystem::path> host = state == State::Missing ? std::nullopt : drives_.ToHost(path);
  if (!host) return {};
  std::error_code error;
  if (state == State::Outside) return std::filesystem::exists(*host, error) ? *directory : Resolution{};
  windows += '\\';
  windows += names.back();
  return Step(windows, *host, *root);
}

}  // namespace velmora::install
