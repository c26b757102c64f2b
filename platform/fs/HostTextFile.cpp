/*
 * Reads and writes whole host files in loops that retry interrupted calls, and cuts text into
 * lines. SplitTextLines calls TakeTextLine until the text is used up.
 */
#include "fs/HostTextFile.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "fs/HostDescriptor.h"

namespace velmora::fs {

namespace {

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

}  // namespace

std::string ReadHostFile(const std::filesystem::path& file) {
  HostDescriptor in(file, O_RDONLY);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowErrno();
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void WriteHostFile(const std::filesystem::path& file, std::string_view bytes, bool append) {
  HostDescriptor out(file, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC));
  while (!bytes.empty()) {
    const ssize_t put = ::write(out.Get(), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno();
    // write may take fewer bytes than asked, so the next turn goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  // Closed here because the destructor would drop the error of a failing close.
  out.Close();
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) lines.emplace_back(TakeTextLine(text));
  return lines;
}

std::string_view TakeTextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  // "a\r\nb\r" gives "a" and then "b\r": a CR with no LF after it stays in the line.
  if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

}  // namespace velmora::fs
