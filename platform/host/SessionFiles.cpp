#include "host/SessionFiles.h"

#include <fcntl.h>

#include <system_error>

#include <fmt/format.h>

#include "fs/HostTextFile.h"
#include "host/PdmHost.h"
#include "pdm/HostProtocol.h"
#include "text/Utf8.h"

namespace velmora::host {

SessionFiles::SessionFiles(std::unique_ptr<FileServices> files, fs::CodePage codePage)
    : ForwardingFileServices(*files),
      files_(std::move(files)),
      scriptFile_(files_->TempFolder().Join(hostprotocol::kScriptFile)),
      codePage_(std::move(codePage)),
      resultFile_(files_->TempFolder().Join(hostprotocol::kResultFile)),
      queryFile_(files_->TempFolder().Join(hostprotocol::kQueryFile)) {}

SessionFiles::~SessionFiles() = default;

void SessionFiles::WriteHostText(const HostPath& path, std::string_view text, TextMode mode) {
  if (path != scriptFile_) return ForwardingFileServices::WriteHostText(path, text, mode);
  // A line the code page cannot hold is refused before anything is written.
  const std::string bytes = codePage_.Encode(text, path.Text());
  try {
    if (WriteKept(bytes, mode)) return;
  } catch (const std::system_error& failure) {
    open_.Close();
    throw FileError(fmt::format("Cannot write {}: {}", path.Text(), failure.code().message()));
  }
  // The first line, and a file that is gone or was made read-only: written as
  // the platform writes any file, with its checks and messages.
  ForwardingFileServices::WriteHostText(path, text, mode);
  Keep(path);
}

KeptFile* SessionFiles::AnswerFileOf(const HostPath& path) const {
  return path == queryFile_ ? &query_ : path == resultFile_ ? &result_ : nullptr;
}

const std::string* SessionFiles::ReadKept(KeptFile& answer, const HostPath& path) const {
  try {
    if (!answer.StillLinked()) return nullptr;
    answer.Read(bytes_);
  } catch (const std::system_error&) {
    answer.Close();
    return nullptr;
  }
  if (IsAscii(bytes_)) return &bytes_;
  text_ = codePage_.Decode(bytes_, path.Text());
  return &text_;
}

std::vector<std::string> SessionFiles::ReadAndKeep(KeptFile& answer, const HostPath& path) const {
  // The first read, and a file that is gone or was replaced: read as the
  // platform reads any file, with its checks and messages.
  std::vector<std::string> lines = ForwardingFileServices::ReadHostLines(path);
  try {
    // Read without an access time: each answer is newer than the last read,
    // so the read would otherwise change the inode, a journalled write.
    answer.Open(path.Text(), O_RDONLY | O_NOATIME);
  } catch (const std::system_error&) {
    // The answer is read; the next one is read as this one was.
  }
  return lines;
}

std::vector<std::string> SessionFiles::ReadHostLines(const HostPath& path) const {
  KeptFile* const answer = AnswerFileOf(path);
  if (answer == nullptr) return ForwardingFileServices::ReadHostLines(path);
  if (const std::string* text = ReadKept(*answer, path)) return fs::SplitTextLines(*text);
  return ReadAndKeep(*answer, path);
}

void SessionFiles::VisitHostLines(const HostPath& path, const LineVisitor& line) const {
  KeptFile* const answer = AnswerFileOf(path);
  if (answer == nullptr) return ForwardingFileServices::VisitHostLines(path, line);
  if (const std::string* text = ReadKept(*answer, path)) {
    // Split as it is read: a reader stops at the entry it looks for, and
    // never copies a line.
    for (std::string_view rest = *text; !rest.empty();)
      if (!line(fs::TakeTextLine(rest))) return;
    return;
  }
  for (const std::string& read : ReadAndKeep(*answer, path))
    if (!line(read)) return;
}

bool SessionFiles::WriteKept(std::string_view text, TextMode mode) {
  if (mode == TextMode::Append) {
    if (!open_.IsOpen()) return false;
    open_.Append(text);
    return true;
  }
  // A new document's first line: it replaces the last document's lines.
  if (!open_.StillWritable()) return false;
  open_.Replace(text);
  return true;
}

void SessionFiles::Keep(const HostPath& path) {
  try {
    open_.Open(path.Text(), O_WRONLY);
  } catch (const std::system_error&) {
    // The line is written; the next one is written as this one was.
  }
}

}  // namespace velmora::host
