/*
 * Collects output in memory and writes it to the descriptor once 64 KiB have gathered, on sync and
 * on destruction; after a failed write the stored errno makes xsputn refuse further text.
 */
#include "OutputBuffer.h"

#include <unistd.h>

#include <cerrno>

namespace velmora::dupwiz {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

// cppcheck-suppress unusedFunction ; std::ostream calls it
OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize count) {
  if (failure_ != 0) return 0;
  pending_.append(text, static_cast<std::size_t>(count));
  if (pending_.size() >= kBufferSize && !Drain()) return 0;
  return count;
}

bool OutputBuffer::Drain() {
  std::size_t written = 0;
  while (failure_ == 0 && written < pending_.size()) {
    // A short write goes on from the bytes already taken, and EINTR matches no branch below, so
    // the same write is repeated.
    const ssize_t n = ::write(fd_, pending_.data() + written, pending_.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      failure_ = errno;
    } else if (n == 0) {
      failure_ = EIO;
    }
  }
  // Cleared after a failure too, or the unwritten text would stay in memory.
  pending_.clear();
  return failure_ == 0;
}

}  // namespace velmora::dupwiz
