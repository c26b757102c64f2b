#include "host/AnswerFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "files/FileServices.h"
#include "fs/HostDescriptor.h"

namespace velmora::host {

namespace {

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

}  // namespace

AnswerFile::AnswerFile(std::filesystem::path file) : file_(std::move(file)) {}

AnswerFile::~AnswerFile() = default;

void AnswerFile::Write(const std::vector<AnswerLine>& lines) {
  std::string text;
  for (const AnswerLine& line : lines) text.append(line.key).append("=").append(line.value).append("\r\n");

  // Written in place: the wizard reads an answer only after the call has
  // returned, and only when the command succeeded, so it never sees a file
  // being written. The bytes go over the file's start and the file is cut to
  // their length, not truncated to zero first: a file system that sees a file
  // emptied and written again flushes it to the disk when it is closed (ext4
  // does, to keep replaced files whole after a crash), which cost a
  // millisecond an answer. Only what the old answer had beyond the new one is
  // cut: a truncation is a journalled change even where it changes nothing.
  try {
    struct stat before {};
    if (open_ && (::fstat(open_->Get(), &before) != 0 || before.st_nlink == 0)) open_.reset();
    if (!open_) {
      open_ = std::make_unique<fs::HostDescriptor>(file_, O_WRONLY | O_CREAT);
      if (::fstat(open_->Get(), &before) != 0) ThrowErrno();
    }
    off_t offset = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
      const ssize_t put = ::pwrite(open_->Get(), rest.data(), rest.size(), offset);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) ThrowErrno();
      rest.remove_prefix(static_cast<std::size_t>(put));
      offset += put;
    }
    const auto length = static_cast<off_t>(text.size());
    if (before.st_size > length && ::ftruncate(open_->Get(), length) != 0) ThrowErrno();
  } catch (const std::system_error& failure) {
    // A write that fails leaves the file empty, never half an answer.
    open_.reset();
    std::ofstream(file_, std::ios::binary | std::ios::trunc).close();
    throw FileError(fmt::format("Cannot write the answer file {}: {}", file_.string(), failure.code().message()));
  }
}

}  // namespace velmora::host
