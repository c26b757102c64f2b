#include "host/AnswerFile.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "files/FileServices.h"
#include "fs/HostTextFile.h"

namespace velmora::host {

void WriteAnswerFile(const std::filesystem::path& file, const std::vector<AnswerLine>& lines) {
  std::string text;
  for (const AnswerLine& line : lines) text.append(line.key).append("=").append(line.value).append("\r\n");

  // Written in place: the wizard reads an answer only after the call has
  // returned, and only when the command succeeded, so it never sees a file
  // being written. A write that fails leaves the file empty, never half an answer.
  try {
    fs::WriteHostFile(file, text, false);
  } catch (const std::system_error& failure) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    throw FileError(fmt::format("Cannot write the answer file {}: {}", file.string(), failure.code().message()));
  }
}

}  // namespace velmora::host
