#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::fs {
class HostDescriptor;
}

namespace velmora::host {

// A host file held open between writes and written in place, for the files
// the wizard and the host share a line or an answer at a time, where an open
// and a close for each write cost more than the write. A new text goes over
// the file's start and the file is cut after it, not emptied first: a file
// system that sees a file emptied and written again flushes it to the disk
// when it is closed (ext4 does, to keep replaced files whole after a crash),
// which cost a millisecond a write. Only what the old text had beyond the new
// one is cut: a truncation is a journalled change even where it changes
// nothing. A reader keeps the file the same way, so that an answer costs a
// look and a read. The reads and writes throw std::system_error with the
// system's reason.
class KeptFile {
 public:
  KeptFile();
  ~KeptFile();
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  bool IsOpen() const { return open_ != nullptr; }
  // The kept file's descriptor; only while one is open.
  int Descriptor() const;
  // Opens the file (open(2) flags) in place of the one kept; one that fails
  // to open leaves none kept. O_NOATIME is dropped where the file's owner is
  // another user.
  void Open(const std::filesystem::path& file, int flags);
  void Close() noexcept;

  // Whether the kept file is still the one its name leads to (it was not
  // removed or replaced since), and for StillWritable whether its owner may
  // still write it. A file that is not is closed.
  bool StillLinked() { return LookAgain(false); }
  bool StillWritable() { return LookAgain(true); }

  // The file's length as last seen (StillLinked) or written.
  off_t Size() const { return size_; }
  // The file's bytes as last seen (StillLinked), read from its start into
  // bytes, whose room is kept for the next read.
  void Read(std::string& bytes);
  // The file's text made text.
  void Replace(std::string_view text);
  // Text written after the file's end as last seen or written.
  void Append(std::string_view text);

 private:
  bool LookAgain(bool writable);

  std::unique_ptr<fs::HostDescriptor> open_;
  off_t size_ = 0;  // the file's length as last seen or written
};

}  // namespace velmora::host
