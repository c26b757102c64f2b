/*
 * Keeps the ordered record of what a run made and walks it backwards to undo it, so a directory
 * level is emptied before its own removal is tried.
 */
#include "duplication/CreatedFiles.h"

#include <algorithm>

#include "files/FileServices.h"

namespace velmora {

std::vector<std::string> CreatedFiles::Paths(std::size_t first) const {
  std::vector<std::string> paths;
  // Capping first avoids unsigned wrap-around: with 3 entries and first 5 this reserves 0, and the
  // result is empty.
  paths.reserve(made_.size() - std::min(first, made_.size()));
  for (std::size_t i = first; i < made_.size(); ++i) paths.push_back(made_[i].path);
  return paths;
}

std::vector<std::string> CreatedFiles::Undo(const std::function<bool(const std::string& path)>& registered) {
  std::vector<std::string> problems;
  for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
    const bool level = !made->path.empty() && made->path.back() == '\\';
    try {
      if (!level && registered(made->path)) {
        problems.push_back(made->path + " stays: it is registered in Velmora");
        continue;
      }
      // A level that is not empty, or is another one now, stays quietly; a
      // copy that stays must be named.
      if (files_.RemoveOwned(made->path, made->identity) == RemovalOutcome::NotOurs && !level)
        problems.push_back(made->path + " stays: another file took its place");
    } catch (const std::exception& error) {
      // A throw ends only this entry's removal; the loop goes on to the older ones.
      if (!level) problems.emplace_back(error.what());
    }
  }
  made_.clear();
  return problems;
}

}  // namespace velmora
