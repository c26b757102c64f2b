#pragma once

#include <streambuf>
#include <string>

namespace velmora::dupwiz {

// The buffer of the program's own output on a file descriptor: it keeps the
// system's reason of the first write that failed (a full disk, /dev/full),
// so that the end of the run can tell it; what follows a failure is dropped.
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fd) : fd_(fd) {}
  ~OutputBuffer() override { Drain(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // The errno of the first failed write; 0 while every write succeeded.
  int Failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain();

  int fd_;
  int failure_ = 0;
  std::string pending_;
};

}  // namespace velmora::dupwiz
