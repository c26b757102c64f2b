/*
 * Puts the kill switch in front of file services: a call first passes the switch and is then
 * forwarded with its arguments and result unchanged. Since the pass comes first, a kill at the Nth
 * operation leaves that operation undone and the ones before it done. TempFolder is forwarded
 * without a pass.
 */
#include "journal/KillSwitchFiles.h"

namespace velmora::journal {

// Questions count like changes, so N must include them. The method can be const because kill_ is a
// reference to a switch held elsewhere.
bool KillSwitchFiles::FileExists(std::string_view path) const {
  kill_.Pass();
  return files_->FileExists(path);
}

bool KillSwitchFiles::DirectoryExists(std::string_view path) const {
  kill_.Pass();
  return files_->DirectoryExists(path);
}

void KillSwitchFiles::CreateDirectory(std::string_view path) {
  kill_.Pass();
  files_->CreateDirectory(path);
}

// One pass whatever the size of the file; the switch does not stop in the middle of a copy.
void KillSwitchFiles::CopyFile(std::string_view source, std::string_view destination) {
  kill_.Pass();
  files_->CopyFile(source, destination);
}

void KillSwitchFiles::CopyNewFile(std::string_view source, std::string_view destination) {
  kill_.Pass();
  files_->CopyNewFile(source, destination);
}

void KillSwitchFiles::ReplaceFile(std::string_view source, std::string_view destination) {
  kill_.Pass();
  files_->ReplaceFile(source, destination);
}

// A call that fails in the wrapped services has been counted already.
void KillSwitchFiles::DeleteFile(std::string_view path) {
  kill_.Pass();
  files_->DeleteFile(path);
}

void KillSwitchFiles::RemoveDirectory(std::string_view path) {
  kill_.Pass();
  files_->RemoveDirectory(path);
}

int KillSwitchFiles::GetAttributes(std::string_view path) const {
  kill_.Pass();
  return files_->GetAttributes(path);
}

void KillSwitchFiles::SetAttributes(std::string_view path, int attributes) {
  kill_.Pass();
  files_->SetAttributes(path, attributes);
}

std::vector<std::string> KillSwitchFiles::ReadTextLines(std::string_view path) const {
  kill_.Pass();
  return files_->ReadTextLines(path);
}

void KillSwitchFiles::WriteText(std::string_view path, std::string_view text, TextMode mode) {
  kill_.Pass();
  files_->WriteText(path, text, mode);
}

std::vector<std::string> KillSwitchFiles::ListFolder(std::string_view directory) const {
  kill_.Pass();
  return files_->ListFolder(directory);
}

// Calls with a host path share the same count as those with a document path.
bool KillSwitchFiles::HostFileExists(const HostPath& path) const {
  kill_.Pass();
  return files_->HostFileExists(path);
}

std::vector<std::string> KillSwitchFiles::ReadHostLines(const HostPath& path) const {
  kill_.Pass();
  return files_->ReadHostLines(path);
}

void KillSwitchFiles::WriteHostText(const HostPath& path, std::string_view text, TextMode mode) {
  kill_.Pass();
  files_->WriteHostText(path, text, mode);
}

std::vector<std::string> KillSwitchFiles::ListHostFolder(const HostPath& directory) const {
  kill_.Pass();
  return files_->ListHostFolder(directory);
}

// A name only: no file is touched.
HostPath KillSwitchFiles::TempFolder() const { return files_->TempFolder(); }

}  // namespace velmora::journal
