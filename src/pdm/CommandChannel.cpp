#include "pdm/CommandChannel.h"

#include <algorithm>
#include <cstring>

#include "text/BoundedQuote.h"

namespace velmora {

namespace {

// The key and value of one answer line, or nothing for a line without "=".
bool SplitEntry(std::string_view line, std::string_view& key, std::string_view& value) {
  // Only the first "=" splits: "A=B=C" gives key "A" and value "B=C". Both views point into line
  // and must be copied before it goes.
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = line.substr(0, equals);
  value = line.substr(equals + 1);
  return true;
}

// The answers of one unique ID are kept one after another, each as its
// field's number in the channel's list of fields asked, its value's length
// and the value; numbers and lengths take seven bits a byte, the lowest
// first, the top bit set on all but the last.
void AppendNumber(std::string& to, std::size_t number) {
  while (number >= 0x80) {
    to.push_back(static_cast<char>((number & 0x7f) | 0x80));
    number >>= 7;
  }
  to.push_back(static_cast<char>(number));
}

std::size_t TakeNumber(std::string_view& from) {
  std::size_t number = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(from.front());
    from.remove_prefix(1);
    number |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return number;
  }
}

std::optional<std::string_view> FindAnswer(std::string_view answers, std::size_t field) {
  while (!answers.empty()) {
    const std::size_t known = TakeNumber(answers);
    const std::size_t size = TakeNumber(answers);
    const std::string_view value = answers.substr(0, size);
    answers.remove_prefix(size);
    if (known == field) return value;
  }
  return std::nullopt;
}

}  // namespace

CommandChannel::CommandChannel(CadConnector& connector, FileServices& files) : connector_(connector), files_(files) {}

void CommandChannel::SendCommand(const std::string& command) {
  if (!application_) application_ = connector_.Attach();
  if (command.empty()) {
    lastCommandOk_ = true;
    return;
  }
  static const std::string target(hostprotocol::kCallbackTarget);
  const long result = application_->CallBack(target, kDefaultReturnValue, command);
  lastCommandOk_ = result != 0;
  if (showCommandErrors_ && !lastCommandOk_) application_->SendMsgToUser("Error in command: " + BoundedQuote(command));
}

HostPath CommandChannel::TempFilePath(std::string_view fileName) const { return files_.TempFolder().Join(fileName); }

const HostPath* CommandChannel::HostAnswerPath(std::string_view fileName) {
  HostPath* const path = fileName == hostprotocol::kQueryFile    ? &queryFile_
                         : fileName == hostprotocol::kResultFile ? &resultFile_
                                                                 : nullptr;
  if (path != nullptr && path->Empty()) *path = TempFilePath(fileName);
  return path;
}

void CommandChannel::VisitAnswerLines(std::string_view fileName, const FileServices::LineVisitor& line) {
  HostPath other;
  const HostPath* path = HostAnswerPath(fileName);
  if (path == nullptr) path = &(other = TempFilePath(fileName));
  // The file is there after every answer: it is read first and only looked
  // for when it cannot be read, which saves a look a command.
  try {
    files_.VisitHostLines(*path, line);
    return;
  } catch (const FileError&) {
    if (files_.HostFileExists(*path)) throw;
  }
  // Appending nothing creates the missing file, which holds no entries.
  files_.WriteHostText(*path, "", TextMode::Append);
}

bool CommandChannel::ReadAnswer(std::string_view key, std::string_view fileName, std::string& value) {
  struct Look {
    std::string_view key;
    std::string& value;
    bool found = false;
  } look{key, value};
  // One pointer: the visitor is held without an allocation.
  VisitAnswerLines(fileName, [at = &look](std::string_view line) {
    std::string_view lineKey, lineValue;
    if (!SplitEntry(line, lineKey, lineValue) || lineKey != at->key) return true;
    at->value.assign(lineValue);
    at->found = true;
    return false;
  });
  return look.found;
}

std::optional<std::string> CommandChannel::ReadResultValue(std::string_view key, std::string_view fileName) {
  std::string value;
  if (!ReadAnswer(key, fileName, value)) return std::nullopt;
  return value;
}

std::optional<std::string> CommandChannel::ReadResult(std::string_view key) {
  return ReadResultValue(key, hostprotocol::kResultFile);
}

std::vector<std::string> CommandChannel::ReadResultValues(std::string_view key) {
  std::vector<std::string> values;
  VisitAnswerLines(hostprotocol::kResultFile, [&key, &values](std::string_view line) {
    std::string_view lineKey, value;
    if (SplitEntry(line, lineKey, value) && lineKey == key) values.emplace_back(value);
    return true;
  });
  return values;
}

std::optional<std::string> CommandChannel::GetOption(std::string_view name) {
  SendCommand("GetOption " + std::string(name));
  if (!lastCommandOk_) return std::nullopt;
  return ReadResult("@OPTION_VALUE");
}

void CommandChannel::SetOption(std::string_view name, std::string_view value) {
  SendCommand("Option " + std::string(name) + " " + std::string(value));
}

std::string_view CommandChannel::KeptAnswers::View() const {
  if (!bytes_) return {};
  std::uint32_t size = 0;
  std::memcpy(&size, bytes_.get(), sizeof size);
  return {bytes_.get() + sizeof size, size};
}

void CommandChannel::KeptAnswers::Append(std::size_t fieldNumber, std::string_view value) {
  // Kept without slack: the block grows by a field or two and then stays.
  std::string grown(View());
  AppendNumber(grown, fieldNumber);
  AppendNumber(grown, value.size());
  grown.append(value);
  const auto size = static_cast<std::uint32_t>(grown.size());
  auto bytes = std::make_unique_for_overwrite<char[]>(sizeof size + grown.size());
  std::memcpy(bytes.get(), &size, sizeof size);
  std::memcpy(bytes.get() + sizeof size, grown.data(), grown.size());
  bytes_ = std::move(bytes);
}

std::string CommandChannel::FetchByUid(std::string_view uid, std::string_view field) {
  KeptAnswers* answers = nullptr;
  std::size_t fieldNumber = 0;
  if (runAnswersOpen_ > 0) {
    answers = &RunAnswersOf(uid);
    fieldNumber = FieldNumber(field);
    if (const auto known = FindAnswer(answers->View(), fieldNumber)) {
      lastCommandOk_ = true;
      return std::string(*known);
    }
  }
  command_.assign("FetchByUid ").append(uid).append(" ").append(field);
  SendCommand(command_);
  if (!lastCommandOk_) return {};
  // "" when the host wrote no line for the field.
  std::string value;
  ReadAnswer(field, hostprotocol::kQueryFile, value);
  if (answers != nullptr) answers->Append(fieldNumber, value);
  return value;
}

CommandChannel::KeptAnswers& CommandChannel::RunAnswersOf(std::string_view uid) {
  // Up to 18 digits: the number never overflows.
  const bool ownSpelling = !uid.empty() && uid.size() <= 18 && (uid.front() != '0' || uid.size() == 1) &&
                           std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!ownSpelling) return runAnswersByText_[std::string(uid)];
  std::uint64_t number = 0;
  for (const char c : uid) number = number * 10 + static_cast<std::uint64_t>(c - '0');
  return runAnswersByNumber_[number];
}

std::size_t CommandChannel::FieldNumber(std::string_view field) {
  const auto known = std::find(runFields_.begin(), runFields_.end(), field);
  if (known != runFields_.end()) return static_cast<std::size_t>(known - runFields_.begin());
  runFields_.emplace_back(field);
  return runFields_.size() - 1;
}

void CommandChannel::WriteScriptLine(std::string_view key, std::string_view value, TextMode mode) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append("=").append(value).append("\r\n");
  files_.WriteHostText(TempFilePath(hostprotocol::kScriptFile), line, mode);
}

}  // namespace velmora
