#include "host/AnswerFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "files/FileServices.h"

namespace velmora::host {

void WriteAnswerFile(const std::filesystem::path& file, const std::vector<AnswerLine>& lines) {
  std::string text;
  for (const AnswerLine& line : lines) text.append(line.key).append("=").append(line.value).append("\r\n");

  // Written in place: the wizard reads an answer only after the call has
  // returned, and only when the command succeeded, so it never sees a file
  // being written. A write that fails leaves the file empty, never half an answer.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    const int error = errno;
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    throw FileError(fmt::format("Cannot write the answer file {}: {}", file.string(), std::strerror(error)));
  }
}

std::vector<std::string> ReadTextFileLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError(fmt::format("Cannot read {}: {}", file.string(), std::strerror(errno)));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  if (in.bad()) throw FileError(fmt::format("Cannot read {}", file.string()));
  return lines;
}

}  // namespace velmora::host
