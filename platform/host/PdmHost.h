#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/CadAddIn.h"
#include "fs/DriveMap.h"
#include "host/AnswerFile.h"
#include "host/DocumentStore.h"
#include "host/RegisterDocument.h"
#include "install/InstallationConfig.h"
#include "pdm/ConnectionValues.h"
#include "pdm/Database.h"
#include "pdm/HostProtocol.h"

namespace velmora::host {

// The local PDM host: an add-in of the CAD application that answers the
// wizard's commands in the answer files of the temporary folder and, while
// no-input save mode is on, registers every document saved through the
// application from the script file the wizard wrote for it.
class PdmHost : public cad::CadAddIn {
 public:
  // The host answers the options of the configuration and opens its own
  // database connection with the connection values. selection: the unique
  // IDs selected in the browser, joined by ",".
  PdmHost(const install::InstallationConfig& config, Database& database, ConnectionValues connection,
          fs::DriveMap driveMap, std::string selection);
  ~PdmHost() override;
  PdmHost(const PdmHost&) = delete;
  PdmHost& operator=(const PdmHost&) = delete;

  // Counts what the host answers and writes the counts to file when the
  // session ends: "commands=", "fetches=" (FetchByUid) and "distinct
  // fetches=" (different unique ID and field texts), one a line. The
  // benchmarks read it; without a file nothing is kept beyond two numbers.
  void WriteStatisticsAtEnd(std::filesystem::path file) { statisticsFile_ = std::move(file); }

  // The document rows the wizard's runs share with the host: while a run is
  // open, FetchByUid reads a document's row once and answers every field of
  // it from there. A registration forgets them.
  void ShareRunRows(DocumentRows& rows) { store_.ShareRows(&rows); }

  void SetSelection(std::string selection) { selection_ = std::move(selection); }
  // The option as "GetOption" answers it: a value set in this session, else
  // the configuration's, else "".
  std::string Option(const std::string& name) const;
  bool NoInputSaveMode() const {
    return Option(std::string(hostprotocol::kNoInputSaveMode)) == hostprotocol::kSaveModeOn;
  }

  // The command in argument, carried out: 1 when done, 0 when not. No value
  // for any function but VelmoraShell.
  std::optional<long> Call(const std::string& function, const std::string& argument) override;
  bool OnSave(const std::string& documentPath, std::string& error) override;

 private:
  // Carries a command out: whether it was, its answer lines added to answer_.
  using Handler = bool (PdmHost::*)(std::string_view arguments);
  struct Command {
    std::string_view word;
    bool takesArguments;
    std::string_view answerFile;  // "" for a command without answer
    Handler handler;
  };
  static const Command* FindCommand(std::string_view word);
  // The answer file of that name; nullptr for "".
  AnswerFile* AnswerFileNamed(std::string_view name);

  bool GetSelection(std::string_view arguments);
  bool GetOption(std::string_view arguments);
  bool SetOption(std::string_view arguments);
  bool FetchByUid(std::string_view arguments);
  bool GetInContextChildren(std::string_view arguments);
  bool MinimizeBrowser(std::string_view arguments);
  bool Wait(std::string_view arguments);

  std::filesystem::path tempFolder_;
  fs::CodePage codePage_;  // of the answer and script files
  AnswerFile resultFile_;
  AnswerFile queryFile_;
  AnswerText answer_;  // of the command being carried out
  std::string value_;  // the field FetchByUid answers, its room kept
  std::map<std::string, std::string> configOptions_;
  std::map<std::string, std::string> sessionOptions_;
  int waitUnitMilliseconds_ = 0;
  DocumentStore store_;
  // Parent-child rows of registered documents whose children are not yet.
  std::vector<PendingLink> pendingLinks_;
  // The registrations not yet committed while commits are deferred.
  RegistrationBatch batch_;
  fs::DriveMap driveMap_;
  std::string selection_;
  std::filesystem::path statisticsFile_;
  std::uint64_t commands_ = 0;
  std::uint64_t fetches_ = 0;
  // A hash of each FetchByUid's unique ID and field, told apart at the end:
  // the count of distinct ones is a benchmark's figure, and a set of the
  // texts would weigh on the peak memory that the benchmark measures
  // (about 100 bytes a fetch beside 8).
  std::vector<std::uint64_t> fetched_;
};

}  // namespace velmora::host
