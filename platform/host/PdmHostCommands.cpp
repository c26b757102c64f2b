// The commands of the PDM host, one handler each. A handler gets the text after
// the command word and its blank, and reports whether it carried the command out.
#include <charconv>
#include <chrono>
#include <thread>

#include "cad/DocumentFile.h"
#include "host/PdmHost.h"
#include "pdm/SqlIdentifier.h"

namespace velmora::host {

bool PdmHost::GetSelection(std::string_view) {
  if (selection_.empty()) return false;
  answer_.Add("@SELECTION", selection_);
  return true;
}

bool PdmHost::GetOption(std::string_view name) {
  if (name.empty()) return false;
  // An option the installation does not set reads as empty, as every absent
  // value does; failing here would show the user an error for each such query.
  answer_.Add("@OPTION_VALUE", Option(std::string(name)));
  return true;
}

bool PdmHost::SetOption(std::string_view arguments) {
  const std::size_t blank = arguments.find(' ');
  if (blank == std::string_view::npos || blank == 0) return false;
  const std::string name(arguments.substr(0, blank));
  const std::string value(arguments.substr(blank + 1));
  if (name == hostprotocol::kNoInputSaveMode && value != hostprotocol::kSaveModeOff &&
      value != hostprotocol::kSaveModeOn)
    return false;
  sessionOptions_[name] = value;
  // The registrations that waited are committed; a commit that fails is the
  // command's failure, told with the database's reason.
  if (name == hostprotocol::kNoInputSaveMode || name == hostprotocol::kDeferRegistrationCommit)
    batch_.Commit(pendingLinks_);
  return true;
}

bool PdmHost::FetchByUid(std::string_view arguments) {
  const std::size_t blank = arguments.find(' ');
  if (blank == std::string_view::npos) return false;
  std::string_view uidText = arguments.substr(0, blank);
  const std::string_view field = arguments.substr(blank + 1);
  if (!IsUniqueIdNumber(uidText)) return false;
  if (uidText.front() == '+') uidText.remove_prefix(1);
  std::int64_t uid = 0;
  std::from_chars(uidText.data(), uidText.data() + uidText.size(), uid);

  // Only a column of the document table reaches the statement, by the
  // catalogue's spelling; the unique ID is bound.
  const Column* const column = store_.FindColumn(field);
  if (column == nullptr || !store_.FetchField(uid, *column, value_)) return false;
  answer_.Add(field, value_);
  return true;
}

bool PdmHost::GetInContextChildren(std::string_view arguments) {
  // The path travels as one word, its blanks written as "|".
  std::string path(arguments);
  for (char& c : path)
    if (c == '|') c = ' ';
  if (path.empty()) return false;
  const auto hostPath = driveMap_.ToHost(path);
  if (!hostPath) return false;
  std::vector<cad::Reference> references;
  try {
    references = cad::ReadReferences(*hostPath);
  } catch (const cad::DocumentFileError&) {
    return false;  // missing, unreadable or not a document: the wizard decides
  }
  for (const cad::Reference& reference : references) {
    // A path with a line break is no path, and would write a CHILD line of
    // its own into the answer.
    if (reference.kind != cad::ReferenceKind::InContext || reference.path.find_first_of("\r\n") != std::string::npos)
      continue;
    answer_.Add("CHILD", reference.path);
  }
  return true;
}

bool PdmHost::MinimizeBrowser(std::string_view) {
  // The local host has no browser window; there is nothing to minimize.
  return true;
}

bool PdmHost::Wait(std::string_view arguments) {
  constexpr int kLongestWait = 100000;
  int units = 0;
  const auto [end, error] = std::from_chars(arguments.data(), arguments.data() + arguments.size(), units);
  if (error != std::errc() || end != arguments.data() + arguments.size() || units < 0 || units > kLongestWait)
    return false;
  if (waitUnitMilliseconds_ > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::int64_t{units} * waitUnitMilliseconds_));
  return true;
}

}  // namespace velmora::host
