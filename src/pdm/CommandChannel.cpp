#include "pdm/CommandChannel.h"

#include <algorithm>
#include <cstring>

#include "pdm/SqlIdentifier.h"
#include "text/BoundedQuote.h"

namespace velmora {

namespace {

// The key and value of one answer line, or nothing for a line without "=".
bool SplitEntry(std::string_view line, std::string_view& key, std::string_view& value) {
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
  const long result = application_->CallBack(std::string(hostprotocol::kCallbackTarget), kDefaultReturnValue, command);
  lastCommandOk_ = result != 0;
  if (showCommandErrors_ && !lastCommandOk_) application_->SendMsgToUser("Error in command: " + BoundedQuote(command));
}

HostPath CommandChannel::TempFilePath(std::string_view fileName) const { return files_.TempFolder().Join(fileName); }

std::vector<std::string> CommandChannel::ReadAnswerLines(std::string_view fileName) {
  const HostPath path = TempFilePath(fileName);
  // The file is there after every answer: it is read first and only looked
  // for when it cannot be read, which saves a look a command.
  try {
    return files_.ReadHostLines(path);
  } catch (const FileError&) {
    if (files_.HostFileExists(path)) throw;
  }
  // Appending nothing creates the missing file, which holds no entries.
  files_.WriteHostText(path, "", TextMode::Append);
  return {};
}

std::optional<std::string> CommandChannel::ReadResultValue(std::string_view key, std::string_view fileName) {
  for (const std::string& line : ReadAnswerLines(fileName)) {
    std::string_view lineKey, value;
    if (SplitEntry(line, lineKey, value) && lineKey == key) return std::string(value);
  }
  return std::nullopt;
}

std::optional<std::string> CommandChannel::ReadResult(std::string_view key) {
  return ReadResultValue(key, hostprotocol::kResultFile);
}

std::vector<std::string> CommandChannel::ReadResultValues(std::string_view key) {
  std::vector<std::string> values;
  for (const std::string& line : ReadAnswerLines(hostprotocol::kResultFile)) {
    std::string_view lineKey, value;
    if (SplitEntry(line, lineKey, value) && lineKey == key) values.emplace_back(value);
  }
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

CommandChannel::KeptAnswers& CommandChannel::RunAnswersOf(std::string_view uid) {
  // A number written as std::to_string writes it names its text one to one.
  if (const std::optional<std::int32_t> number = UniqueIdValue(uid); number && std::to_string(*number) == uid)
    return runAnswersByNumber_[*number];
  return runAnswersByText_[std::string(uid)];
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
  SendCommand("FetchByUid " + std::string(uid) + " " + std::string(field));
  if (!lastCommandOk_) return {};
  std::string value = ReadResultValue(field, hostprotocol::kQueryFile).value_or("");
  if (answers != nullptr) answers->Append(fieldNumber, value);
  return value;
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
