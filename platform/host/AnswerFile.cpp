#include "host/AnswerFile.h"

#include <fcntl.h>

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "files/FileServices.h"

namespace velmora::host {

AnswerFile::AnswerFile(std::filesystem::path file, fs::CodePage codePage)
    : file_(std::move(file)), codePage_(std::move(codePage)) {}

AnswerFile::~AnswerFile() = default;

void AnswerFile::Write(const std::vector<AnswerLine>& lines) {
  std::string text;
  for (const AnswerLine& line : lines) text.append(line.key).append("=").append(line.value).append("\r\n");
  std::string bytes;
  try {
    bytes = codePage_.Encode(text, file_.string());
  } catch (const FileError&) {
    // No earlier answer may pass for this one.
    Write({});
    throw;
  }

  // Written in place: the wizard reads an answer only after the call has
  // returned, and only when the command succeeded, so it never sees a file
  // being written.
  try {
    if (!open_.StillLinked()) open_.Open(file_, O_WRONLY | O_CREAT);
    open_.Replace(bytes);
  } catch (const std::system_error& failure) {
    // A write that fails leaves the file empty, never half an answer.
    open_.Close();
    std::ofstream(file_, std::ios::binary | std::ios::trunc).close();
    throw FileError(fmt::format("Cannot write the answer file {}: {}", file_.string(), failure.code().message()));
  }
}

}  // namespace velmora::host
