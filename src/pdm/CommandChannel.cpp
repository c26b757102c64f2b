#include "pdm/CommandChannel.h"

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
  std::string key;
  if (runAnswersOpen_ > 0) {
    key.append(uid).push_back('\0');
    key.append(field);
    if (const auto known = runAnswers_.find(key); known != runAnswers_.end()) {
      lastCommandOk_ = true;
      return known->second;
    }
  }
  SendCommand("FetchByUid " + std::string(uid) + " " + std::string(field));
  if (!lastCommandOk_) return {};
  std::string value = ReadResultValue(field, hostprotocol::kQueryFile).value_or("");
  if (runAnswersOpen_ > 0) runAnswers_.emplace(std::move(key), value);
  return value;
}

void CommandChannel::WriteScriptLine(std::string_view key, std::string_view value, TextMode mode) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append("=").append(value).append("\r\n");
  files_.WriteHostText(TempFilePath(hostprotocol::kScriptFile), line, mode);
}

}  // namespace velmora
