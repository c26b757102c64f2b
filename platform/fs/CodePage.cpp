#include "fs/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <fmt/format.h>

#include "files/FileServices.h"
#include "text/BoundedQuote.h"
#include "text/Utf8.h"

namespace velmora::fs {

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool NamesUtf8(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  return name == "UTF-8" || name == "UTF8";
}

// The text with each byte that is no UTF-8 shown as "\xNN", for a message.
std::string ValidText(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t from = at;
    if (NextCodePoint(text, at)) shown.append(text.substr(from, at - from));
    else shown += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[from]));
  }
  return shown;
}

std::size_t LineAt(std::string_view text, std::size_t at) {
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
}

// One conversion; closed when done.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : handle_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (Valid()) ::iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open tells its failure as (iconv_t)-1.
  bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // The converted text, or the offset of the first input byte that does not
  // convert.
  bool Run(std::string_view in, std::string& out, std::size_t& failedAt) {
    out.assign(in.size() * 4 + 16, '\0');
    char* from = const_cast<char*>(in.data());
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    while (fromLeft > 0) {
      if (::iconv(handle_, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) {
        const std::size_t used = out.size() - toLeft;
        out.resize(out.size() * 2);
        to = out.data() + used;
        toLeft = out.size() - used;
        continue;
      }
      failedAt = in.size() - fromLeft;  // EILSEQ, or EINVAL for a character cut at the end
      return false;
    }
    out.resize(out.size() - toLeft);
    return true;
  }

 private:
  iconv_t handle_;
};

}  // namespace

CodePage::CodePage(std::string name) : name_(std::move(name)), utf8_(NamesUtf8(name_)) {
  if (utf8_) return;
  // Both directions, and without any transliteration suffix: a name such as
  // "ASCII//TRANSLIT" would replace what it cannot hold.
  if (name_.empty() || name_.find('/') != std::string::npos || !Converter(name_, "UTF-8").Valid() ||
      !Converter("UTF-8", name_).Valid())
    throw std::invalid_argument(fmt::format("\"{}\" is no code page this system knows", name_));
  // The files' keys, "=", TAB and line ends are ASCII and read as such: a
  // code page must keep ASCII as it is (UTF-16 and EBCDIC do not).
  std::string ascii = "\t\r\n";
  for (char c = ' '; c < 0x7F; ++c) ascii += c;
  std::string converted;
  std::size_t ignored = 0;
  if (!Converter(name_, "UTF-8").Run(ascii, converted, ignored) || converted != ascii)
    throw std::invalid_argument(fmt::format("\"{}\" is no code page of single-byte text: it changes ASCII", name_));
}

std::string CodePage::Encode(std::string_view text, std::string_view file) const {
  if (IsAscii(text)) return std::string(text);
  std::size_t failedAt = 0;
  std::string bytes;
  bool done = false;
  if (utf8_) {
    done = IsUtf8(text);
    bytes.assign(text);
    if (!done)
      for (std::size_t at = 0; at < text.size(); failedAt = at)
        if (!NextCodePoint(text, at)) break;
  } else {
    Converter converter(name_, "UTF-8");
    done = converter.Run(text, bytes, failedAt);
  }
  if (done) return bytes;

  // The line that holds it, as the caller wrote it: a line written on its
  // own would always be line 1.
  const std::size_t begin = text.rfind('\n', failedAt) == std::string_view::npos ? 0 : text.rfind('\n', failedAt) + 1;
  std::string_view line = text.substr(begin, text.find('\n', failedAt) - begin);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t at = failedAt;
  const auto value = NextCodePoint(text, at);
  const std::string what =
      value ? fmt::format("{}, which the code page {} cannot hold",
                          CodePointName(*value, text.substr(failedAt, at - failedAt)), name_)
            : fmt::format("the byte 0x{:02X}, which is no UTF-8 text", static_cast<unsigned char>(text[failedAt]));
  throw FileError(fmt::format("Cannot write {}: the line \"{}\" holds {}", file, BoundedQuote(ValidText(line)), what));
}

std::string CodePage::Decode(std::string_view bytes, std::string_view file) const {
  if (IsAscii(bytes)) return std::string(bytes);
  std::size_t failedAt = 0;
  std::string text;
  bool done = false;
  if (utf8_) {
    done = IsUtf8(bytes);
    text.assign(bytes);
    if (!done)
      for (std::size_t at = 0; at < bytes.size(); failedAt = at)
        if (!NextCodePoint(bytes, at)) break;
  } else {
    Converter converter("UTF-8", name_);
    done = converter.Run(bytes, text, failedAt);
  }
  if (done) return text;
  throw FileError(
      fmt::format("Cannot read {}: line {} holds the byte 0x{:02X}, which is no character of the code page {}", file,
                  LineAt(bytes, failedAt), static_cast<unsigned char>(bytes[failedAt]), name_));
}

}  // namespace velmora::fs
