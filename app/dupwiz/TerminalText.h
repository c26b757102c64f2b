#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace velmora::dupwiz {

// What the program writes for a person to read, safe for a terminal: a line
// ends with LF (the form's CR LF loses its CR), and every other control
// character that data may hold (a CR alone, a tab, ESC, DEL, the C1 controls
// of UTF-8) is written as an escape, \x1B or \u009B, so that a file name or
// a field value cannot move the cursor, clear the screen or fake a line.
std::string TerminalText(std::string_view text);

// The escaping of TerminalText, fed one byte after another: a CR or a UTF-8
// lead byte waits for the byte after it.
class ControlEscaper {
 public:
  void Feed(char c, std::string& out);
  // What still waits, written as it is.
  void Flush(std::string& out);

 private:
  bool pendingCr_ = false;
  bool pendingC2_ = false;
};

// A stream whose text goes to target as TerminalText writes it.
class TerminalStream : public std::ostream {
 public:
  explicit TerminalStream(std::ostream& target);
  ~TerminalStream() override;
  TerminalStream(const TerminalStream&) = delete;
  TerminalStream& operator=(const TerminalStream&) = delete;

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::ostream& target) : target_(target) {}
    void Finish();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    std::ostream& target_;
    ControlEscaper escaper_;
  };

  Buffer buffer_;
};

}  // namespace velmora::dupwiz
