#include "pdm/CommandChannel.h"

#include <cstdint>
#include <cstring>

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
// field's length, the field, its value's length and the value.
void AppendSized(std::string& to, std::string_view text) {
  const auto size = static_cast<std::uint32_t>(text.size());
  to.append(reinterpret_cast<const char*>(&size), sizeof size);
  to.append(text);
}

std::string_view TakeSized(std::string_view& from) {
  std::uint32_t size = 0;
  std::memcpy(&size, from.data(), sizeof size);
  const std::string_view text = from.substr(sizeof size, size);
  from.remove_prefix(sizeof size + size);
  return text;
}

std::optional<std::string_view> FindAnswer(std::string_view answers, std::string_view field) {
  while (!answers.empty()) {
    const std::string_view known = TakeSized(answers);
    const std::string_view value = TakeSized(answers);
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

std::string CommandChannel::FetchByUid(std::string_view uid, std::string_view field) {
  std::string* answers = nullptr;
  if (runAnswersOpen_ > 0) {
    answers = &runAnswers_[std::string(uid)];
    if (const auto known = FindAnswer(*answers, field)) {
      lastCommandOk_ = true;
      return std::string(*known);
    }
  }
  SendCommand("FetchByUid " + std::string(uid) + " " + std::string(field));
  if (!lastCommandOk_) return {};
  std::string value = ReadResultValue(field, hostprotocol::kQueryFile).value_or("");
  if (answers != nullptr) {
    // Kept without slack: the string grows by a field or two and then stays.
    std::string grown;
    grown.reserve(answers->size() + 2 * sizeof(std::uint32_t) + field.size() + value.size());
    grown.append(*answers);
    AppendSized(grown, field);
    AppendSized(grown, value);
    *answers = std::move(grown);
  }
  return value;
}

void CommandChannel::WriteScriptLine(std::string_view key, std::string_view value, TextMode mode) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append("=").append(value).append("\r\n");
  files_.WriteHostText(TempFilePath(hostprotocol::kScriptFile), line, mode);
}

}  // namespace velmora
