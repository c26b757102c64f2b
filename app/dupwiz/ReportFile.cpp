/*
 * Opens the target in the constructor, fills and commits it in Write, and turns a system error
 * from either step into one message that names the report.
 */
#include "ReportFile.h"

#include <stdexcept>
#include <system_error>

#include "fs/SiblingFile.h"

namespace velmora::dupwiz {
namespace {

std::runtime_error CannotWrite(const std::string& path, const std::system_error& error) {
  return std::runtime_error("cannot write the report \"" + path + "\": " + error.code().message());
}

}  // namespace

ReportFile::ReportFile(const std::string& path) : path_(path) {
  if (path.empty()) return;
  try {
    file_ = std::make_unique<fs::SiblingFile>(path);
  } catch (const std::system_error& error) {
    throw CannotWrite(path_, error);
  }
}

// Defined here because deleting through the unique_ptr needs SiblingFile as a complete type, and
// the header only declares it.
ReportFile::~ReportFile() = default;

void ReportFile::Write(const std::string& html) {
  if (!file_) return;
  try {
    file_->Write(html);
    file_->Commit();
  } catch (const std::system_error& error) {
    throw CannotWrite(path_, error);
  }
}

}  // namespace velmora::dupwiz
