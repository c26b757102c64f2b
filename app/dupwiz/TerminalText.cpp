/*
 * Escapes control characters in text that a person reads. ControlEscaper holds its state between
 * bytes, so a CR LF or a UTF-8 pair split over two writes is still recognised; TerminalStream
 * feeds it what is inserted, and TerminalText does the same for one string. Flush must come last,
 * or a held byte is lost.
 */
#include "TerminalText.h"

#include <fmt/format.h>

namespace velmora::dupwiz {

void ControlEscaper::Feed(char c, std::string& out) {
  const auto byte = static_cast<unsigned char>(c);
  // A lone CR is escaped and c is then handled as usual: CR CR LF gives \x0D and a line break.
  if (pendingCr_) {
    pendingCr_ = false;
    if (c == '\n') {
      out += '\n';
      return;
    }
    out += "\\x0D";
  }
  if (pendingC2_) {
    pendingC2_ = false;
    // U+0080 to U+009F: the C1 controls, "\xC2\x80" to "\xC2\x9F" in UTF-8.
    if (byte >= 0x80 && byte <= 0x9F) {
      out += fmt::format("\\u{:04X}", byte);
      return;
    }
    out += '\xC2';
  }
  if (c == '\r') {
    pendingCr_ = true;
  } else if (byte == 0xC2) {
    pendingC2_ = true;
  } else if ((byte < 0x20 && c != '\n') || byte == 0x7F) {
    out += fmt::format("\\x{:02X}", byte);
  } else {
    out += c;
  }
}

void ControlEscaper::Flush(std::string& out) {
  if (pendingCr_) out += "\\x0D";
  if (pendingC2_) out += '\xC2';
  pendingCr_ = pendingC2_ = false;
}

TerminalStream::Buffer::int_type TerminalStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

std::streamsize TerminalStream::Buffer::xsputn(const char* text, std::streamsize count) {
  std::string out;
  out.reserve(static_cast<std::size_t>(count));
  for (std::streamsize i = 0; i < count; ++i) escaper_.Feed(text[i], out);
  target_.write(out.data(), static_cast<std::streamsize>(out.size()));
  // The caller counts its own bytes, not those of the longer escaped text.
  return target_ ? count : 0;
}

// A CR or a lead byte held at a flush waits for what follows it.
int TerminalStream::Buffer::sync() { return target_.flush() ? 0 : -1; }

void TerminalStream::Buffer::Finish() {
  std::string out;
  escaper_.Flush(out);
  target_ << out;
  target_.flush();
}

// The base is built before buffer_, so it starts without a buffer; rdbuf then sets it and clears
// the error state that a null buffer causes.
TerminalStream::TerminalStream(std::ostream& target) : std::ostream(nullptr), buffer_(target) { rdbuf(&buffer_); }

TerminalStream::~TerminalStream() { buffer_.Finish(); }

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ControlEscaper escaper;
  for (const char c : text) escaper.Feed(c, out);
  escaper.Flush(out);
  return out;
}

}  // namespace velmora::dupwiz
