#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/FileServices.h"
#include "files/OptionSource.h"
#include "pdm/CadApplication.h"
#include "pdm/HostProtocol.h"

namespace velmora {

// The command link to the PDM host: one command a call through the CAD
// application's CallBack, answers read from the host's files in the temporary
// folder, and the script file the host reads while it registers a document.
// Every file holds one KEY=VALUE entry a line: the key is the text before the
// first "=", nothing is trimmed and keys are compared with their letter case.
class CommandChannel : public OptionSource {
 public:
  static constexpr long kDefaultReturnValue = 0;

  CommandChannel(CadConnector& connector, FileServices& files);

  // Sends one command. The channel's own application object is created on the
  // first call, whatever the command; the empty command sends nothing and
  // succeeds. A failure is reported through SendMsgToUser while
  // ShowCommandErrors is on. Throws CadUnavailable when the CAD application
  // cannot be reached.
  void SendCommand(const std::string& command);
  bool LastCommandOk() const { return lastCommandOk_; }

  bool ShowCommandErrors() const { return showCommandErrors_; }
  void SetShowCommandErrors(bool show) { showCommandErrors_ = show; }

  // The value of the first line with the key in the named file of the temporary
  // folder. A missing file is created empty.
  std::optional<std::string> ReadResultValue(std::string_view key, std::string_view fileName);
  // ReadResultValue in vlmreslt.in.
  std::optional<std::string> ReadResult(std::string_view key);
  // Every value of the key in vlmreslt.in, in file order.
  std::vector<std::string> ReadResultValues(std::string_view key);

  // "GetOption NAME"; no value after a failed command (the file is not read).
  std::optional<std::string> GetOption(std::string_view name) override;
  // "Option NAME VALUE"; nothing is read back.
  void SetOption(std::string_view name, std::string_view value);
  // "FetchByUid UID FIELD": the field's value from vlmquery.in, "" after a
  // failed command or when the host wrote no line for the field. While a
  // RunAnswers is open, a unique ID and field asked before answer from what
  // the host said then, without a command.
  std::string FetchByUid(std::string_view uid, std::string_view field);

  // One run's memory of the host's FetchByUid answers: a run reads a
  // document's fields many times (every occurrence of a reused sub-assembly,
  // every component's parent), and nothing it reads changes while it runs.
  // Only answers of commands that succeeded are kept, so a failed command is
  // sent, and reported, every time as before. Opened by the run's handler
  // around a run that writes nothing; the answers go when the last one closes.
  class RunAnswers {
   public:
    explicit RunAnswers(CommandChannel& channel) : channel_(channel) { ++channel_.runAnswersOpen_; }
    ~RunAnswers() {
      if (--channel_.runAnswersOpen_ > 0) return;
      channel_.runAnswersByNumber_.clear();
      channel_.runAnswersByText_.clear();
      channel_.runFields_.clear();
    }
    RunAnswers(const RunAnswers&) = delete;
    RunAnswers& operator=(const RunAnswers&) = delete;

   private:
    CommandChannel& channel_;
  };

  // Writes "KEY=VALUE" and CR LF to vlmscrpt.out: Write creates or empties the
  // file, Append adds to it.
  void WriteScriptLine(std::string_view key, std::string_view value, TextMode mode);

 private:
  HostPath TempFilePath(std::string_view fileName) const;
  // The path of the host's answer file of that name, made once; nullptr for
  // any other name.
  const HostPath* HostAnswerPath(std::string_view fileName);
  // Each line of the named file of the temporary folder to line until it
  // returns false; a missing file is created empty.
  void VisitAnswerLines(std::string_view fileName, const FileServices::LineVisitor& line);
  // The value of the first line with the key in the answer file into value;
  // false when there is none.
  bool ReadAnswer(std::string_view key, std::string_view fileName, std::string& value);

  CadConnector& connector_;
  FileServices& files_;
  std::unique_ptr<CadApplication> application_;
  bool lastCommandOk_ = false;
  std::string command_;  // the FetchByUid sent last, its room kept
  HostPath resultFile_;  // made on the first answer read
  HostPath queryFile_;
  bool showCommandErrors_ = true;
  int runAnswersOpen_ = 0;
  // The number of field in runFields_, added when it is new.
  std::size_t FieldNumber(std::string_view field);
  // A unique ID's answers in one block: for each field asked, its number in
  // runFields_, the value's length and the value, after the length of them
  // all. One entry a document, not one a field with the ID and the field in
  // every key: a large structure asks the same few fields of each of
  // hundreds of thousands of documents.
  class KeptAnswers {
   public:
    std::string_view View() const;
    void Append(std::size_t fieldNumber, std::string_view value);

   private:
    std::unique_ptr<char[]> bytes_;
  };
  // Kept by the number where the text is the number's own spelling (no
  // sign, no leading zero), which hashes and compares no text; any other
  // text ("01000" is sent as it stands) by the text.
  // The run's answers of the unique ID as it was sent.
  KeptAnswers& RunAnswersOf(std::string_view uid);
  std::unordered_map<std::uint64_t, KeptAnswers> runAnswersByNumber_;
  std::unordered_map<std::string, KeptAnswers> runAnswersByText_;
  std::vector<std::string> runFields_;
};

}  // namespace velmora
