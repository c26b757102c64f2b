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

// The bytes written over the file's start and the file cut to their length.
// Not truncated to zero first: a file system that sees a file emptied and
// written again flushes it to the disk when it is closed (ext4 does, to keep
// replaced files whole after a crash), which cost a millisecond an answer.
// Only what the old answer had beyond the new one is cut: a truncation is a
// journalled change even where it changes nothing.
void OverwriteFile(const std::filesystem::path& file, std::string_view bytes) {
  fs::HostDescriptor out(file, O_WRONLY | O_CREAT);
  struct stat before {};
  if (::fstat(out.Get(), &before) != 0) ThrowErrno();
  off_t offset = 0;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t put = ::pwrite(out.Get(), rest.data(), rest.size(), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno();
    rest.remove_prefix(static_cast<std::size_t>(put));
    offset += put;
  }
  const auto length = static_cast<off_t>(bytes.size());
  if (before.st_size > length && ::ftruncate(out.Get(), length) != 0) ThrowErrno();
  out.Close();
}

}  // namespace

void WriteAnswerFile(const std::filesystem::path& file, const std::vector<AnswerLine>& lines) {
  std::string text;
  for (const AnswerLine& line : lines) text.append(line.key).append("=").append(line.value).append("\r\n");

  // Written in place: the wizard reads an answer only after the call has
  // returned, and only when the command succeeded, so it never sees a file
  // being written. A write that fails leaves the file empty, never half an answer.
  try {
    OverwriteFile(file, text);
  } catch (const std::system_error& failure) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    throw FileError(fmt::format("Cannot write the answer file {}: {}", file.string(), failure.code().message()));
  }
}

}  // namespace velmora::host
