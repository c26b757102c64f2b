#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::journal {

// One journal file, held with an exclusive flock as long as the object lives:
// the kernel lets the lock go when its process ends however it ends, so a
// journal that can be locked belongs to a session that is gone. Failures
// throw JournalError naming the file and the system's reason.
class JournalFile {
 public:
  // A new journal in folder, which is made when missing.
  static JournalFile Create(const std::filesystem::path& folder);
  // The journal at file locked by this process, when no other holds it and
  // it is still there; no value otherwise.
  static std::optional<JournalFile> OpenAbandoned(const std::filesystem::path& file);

  JournalFile(JournalFile&& other) noexcept;
  JournalFile& operator=(JournalFile&&) = delete;
  JournalFile(const JournalFile&) = delete;
  ~JournalFile();

  const std::filesystem::path& Path() const { return path_; }

  void Append(std::string_view text);
  // Makes what was appended, and the file's name in its folder, durable.
  void Sync(bool withFolder = false);
  std::string ReadAll() const;
  // Removes the file; the lock goes with the object.
  void Remove();

 private:
  JournalFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::filesystem::path path_;
  int fd_ = -1;
};

// Makes a folder's entries durable.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace velmora::journal
