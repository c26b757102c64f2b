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

  std::filesystem::path sibling = file;
  sibling += ".new";
  {
    std::ofstream out(sibling, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      const int error = errno;
      std::error_code ignored;
      std::filesystem::remove(sibling, ignored);
      throw FileError(fmt::format("Cannot write the answer file {}: {}", file.string(), std::strerror(error)));
    }
  }
  std::error_code error;
  std::filesystem::rename(sibling, file, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(sibling, ignored);
    throw FileError(fmt::format("Cannot replace the answer file {}: {}", file.string(), error.message()));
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
