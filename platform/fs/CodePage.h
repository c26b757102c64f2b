#pragma once

#include <string>
#include <string_view>

namespace velmora::fs {

// The code page of the files whose format is single-byte text (message files,
// the parameter file, the host's answer and script files). The wizard's text
// is UTF-8; it becomes the code page's bytes where such a file is written and
// comes back from them where one is read (iconv). Nothing is ever replaced: a
// character the code page cannot hold, and a byte that is no character of it,
// is an error that names it and the file.
class CodePage {
 public:
  // Holds € – ™ besides Latin-1's letters.
  static constexpr std::string_view kDefault = "Windows-1252";

  // Throws std::invalid_argument when the system knows no code page of that
  // name (iconv's names: "Windows-1252", "UTF-8", "Windows-1250", ...) or
  // when it does not keep ASCII as it is (UTF-16, EBCDIC).
  explicit CodePage(std::string name = std::string(kDefault));

  const std::string& Name() const { return name_; }

  // UTF-8 text as the code page's bytes. Throws FileError naming the first
  // character it cannot hold (or the first byte that is no UTF-8), its line
  // and the file.
  std::string Encode(std::string_view text, std::string_view file) const;
  // The code page's bytes as UTF-8 text. Throws FileError naming the first
  // byte that is no character of the code page, its line and the file.
  std::string Decode(std::string_view bytes, std::string_view file) const;

 private:
  std::string name_;
  bool utf8_ = false;
};

}  // namespace velmora::fs
