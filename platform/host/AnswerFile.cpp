#include "host/AnswerFile.h"

#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "files/FileServices.h"
#include "text/Utf8.h"

namespace velmora::host {

namespace {

// The answer in bytes followed by one line of blanks up to length, when it
// is shorter by no more than AnswerFile::kMostFill. An empty answer stays
// empty: no line of it may be there at all.
void FillTo(std::string& bytes, std::size_t length) {
  if (bytes.empty() || bytes.size() >= length || length - bytes.size() > AnswerFile::kMostFill) return;
  const std::size_t fill = std::max<std::size_t>(length - bytes.size(), 2);
  bytes.append(fill - 2, ' ').append("\r\n");
}

}  // namespace

AnswerFile::AnswerFile(std::filesystem::path file, fs::CodePage codePage)
    : file_(std::move(file)), codePage_(std::move(codePage)) {}

AnswerFile::~AnswerFile() = default;

void AnswerFile::Write(std::string_view text) {
  if (IsAscii(text)) {
    bytes_.assign(text);
  } else {
    try {
      bytes_ = codePage_.Encode(text, file_.string());
    } catch (const FileError&) {
      // No earlier answer may pass for this one.
      Write({});
      throw;
    }
  }

  // Written in place: the wizard reads an answer only after the call has
  // returned, and only when the command succeeded, so it never sees a file
  // being written.
  try {
    if (open_.StillLinked()) {
      // Only the host's own last answer is filled over; a file opened anew
      // holds the answer alone.
      FillTo(bytes_, static_cast<std::size_t>(open_.Size()));
    } else {
      open_.Open(file_, O_WRONLY | O_CREAT);
    }
    open_.Replace(bytes_);
  } catch (const std::system_error& failure) {
    // A write that fails leaves the file empty, never half an answer.
    open_.Close();
    std::ofstream(file_, std::ios::binary | std::ios::trunc).close();
    throw FileError(fmt::format("Cannot write the answer file {}: {}", file_.string(), failure.code().message()));
  }
}

}  // namespace velmora::host
