#include "host/SessionFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "fs/HostDescriptor.h"
#include "host/PdmHost.h"

namespace velmora::host {

namespace {

// The bytes at offset, whole. Throws std::system_error.
void WriteAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw std::system_error(errno, std::generic_category());
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += put;
  }
}

}  // namespace

SessionFiles::SessionFiles(std::unique_ptr<FileServices> files)
    : ForwardingFileServices(*files),
      files_(std::move(files)),
      scriptFile_(files_->TempFolder().Join(PdmHost::kScriptFile)) {}

SessionFiles::~SessionFiles() = default;

void SessionFiles::WriteHostText(const HostPath& path, std::string_view text, TextMode mode) {
  if (path != scriptFile_) return ForwardingFileServices::WriteHostText(path, text, mode);
  try {
    if (WriteKept(text, mode)) return;
  } catch (const std::system_error& failure) {
    open_.reset();
    throw FileError(fmt::format("Cannot write {}: {}", path.Text(), failure.code().message()));
  }
  // The first line, and a file that is gone or was made read-only: written as
  // the platform writes any file, with its checks and messages.
  ForwardingFileServices::WriteHostText(path, text, mode);
  Keep(path);
}

bool SessionFiles::WriteKept(std::string_view text, TextMode mode) {
  if (!open_) return false;
  if (mode == TextMode::Append) {
    WriteAt(open_->Get(), text, end_);
    end_ += static_cast<off_t>(text.size());
    return true;
  }
  // A new document's first line. Written over the old lines and the file cut
  // after it, not emptied first: a file system that sees a file emptied and
  // written again flushes it to the disk (ext4 does).
  struct stat now {};
  if (::fstat(open_->Get(), &now) != 0 || now.st_nlink == 0 || (now.st_mode & S_IWUSR) == 0) {
    open_.reset();
    return false;
  }
  WriteAt(open_->Get(), text, 0);
  end_ = static_cast<off_t>(text.size());
  if (now.st_size > end_ && ::ftruncate(open_->Get(), end_) != 0)
    throw std::system_error(errno, std::generic_category());
  return true;
}

void SessionFiles::Keep(const HostPath& path) {
  try {
    open_ = std::make_unique<fs::HostDescriptor>(path.Text(), O_WRONLY);
    struct stat now {};
    if (::fstat(open_->Get(), &now) != 0) throw std::system_error(errno, std::generic_category());
    end_ = now.st_size;
  } catch (const std::system_error&) {
    // The line is written; the next one is written as this one was.
    open_.reset();
  }
}

}  // namespace velmora::host
