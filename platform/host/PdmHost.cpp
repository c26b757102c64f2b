/*
 * Answers the text commands sent to the PDM host and registers documents as they are saved. Call
 * splits a command, finds its handler in a table, lets it fill the shared answer_ and writes that
 * to the command's answer file. OnSave gathers a document's references, script and options and
 * passes them on for registration, at once or through the batch. Option serves both the saves and
 * the lookups, with the session's settings ahead of the configured ones.
 */
#include "host/PdmHost.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "cad/DocumentFile.h"
#include "host/RegisterDocument.h"
#include "host/ScriptFile.h"

namespace velmora::host {

// The answer files are built from the members tempFolder_ and codePage_, and batch_ from store_,
// so the class must declare those sources first. The temporary folder in config must already be
// the session's own.
PdmHost::PdmHost(const install::InstallationConfig& config, Database& database, ConnectionValues connection,
                 fs::DriveMap driveMap, std::string selection)
    : tempFolder_(config.tempFolder),
      codePage_(config.codePage),
      resultFile_(tempFolder_ / hostprotocol::kResultFile, codePage_),
      queryFile_(tempFolder_ / hostprotocol::kQueryFile, codePage_),
      configOptions_(config.pdmOptions),
      waitUnitMilliseconds_(config.waitUnitMilliseconds),
      store_(database, std::move(connection)),
      batch_(store_),
      driveMap_(std::move(driveMap)),
      selection_(std::move(selection)) {}

PdmHost::~PdmHost() {
  if (statisticsFile_.empty()) return;
  // std::unique drops only neighbouring equals, hence the sort: hashes 7, 3, 7 become 3, 7, 7 and
  // count as 2 distinct.
  std::sort(fetched_.begin(), fetched_.end());
  const auto distinct = std::unique(fetched_.begin(), fetched_.end()) - fetched_.begin();
  std::ofstream(statisticsFile_) << "commands=" << commands_ << "\nfetches=" << fetches_
                                 << "\ndistinct fetches=" << distinct << "\n";
}

std::string PdmHost::Option(const std::string& name) const {
  // A session value wins even when it is empty. A name set nowhere also gives "", so callers
  // cannot tell the two apart.
  if (const auto set = sessionOptions_.find(name); set != sessionOptions_.end()) return set->second;
  if (const auto configured = configOptions_.find(name); configured != configOptions_.end()) return configured->second;
  return "";
}

const PdmHost::Command* PdmHost::FindCommand(std::string_view word) {
  // A row holds the command's word, whether it takes arguments, its answer file and its handler.
  // Rows without an answer file are answered by the return value alone.
  static constexpr Command kCommands[] = {
      {"GetSelection", false, hostprotocol::kResultFile, &PdmHost::GetSelection},
      {"GetOption", true, hostprotocol::kResultFile, &PdmHost::GetOption},
      {"Option", true, "", &PdmHost::SetOption},
      {"FetchByUid", true, hostprotocol::kQueryFile, &PdmHost::FetchByUid},
      {"GetInContextChildren", true, hostprotocol::kResultFile, &PdmHost::GetInContextChildren},
      {"MinimizeBrowser", false, "", &PdmHost::MinimizeBrowser},
      {"Wait", true, "", &PdmHost::Wait},
  };
  for (const Command& command : kCommands)
    if (command.word == word) return &command;
  return nullptr;
}

AnswerFile* PdmHost::AnswerFileNamed(std::string_view name) {
  if (name == hostprotocol::kResultFile) return &resultFile_;
  if (name == hostprotocol::kQueryFile) return &queryFile_;
  return nullptr;
}

std::optional<long> PdmHost::Call(const std::string& function, const std::string& argument) {
  // No value tells the caller that the function is not this host's; 0 stands for a command that is
  // unknown, wrongly formed or not done, and 1 for one that is done.
  if (function != hostprotocol::kFunction) return std::nullopt;
  ++commands_;
  const std::size_t blank = argument.find(' ');
  const std::string_view text(argument);
  // Only the first blank splits: "Option A B" gives the word "Option" and the argument "A B".
  // Without a blank the position is npos and the whole text is the word.
  const Command* command = FindCommand(text.substr(0, blank));
  if (command == nullptr) return 0;
  const bool hasArguments = blank != std::string::npos;
  // "GetSelection x" and a bare "GetOption" both stop here, before any handler runs.
  if (hasArguments != command->takesArguments) return 0;
  if (command->handler == &PdmHost::FetchByUid) {
    ++fetches_;
    // Hashes are kept only when statistics are wanted, so an ordinary session does not grow by one
    // entry a fetch.
    if (!statisticsFile_.empty()) fetched_.push_back(std::hash<std::string_view>{}(argument));
  }

  // A command that fails leaves its answer file empty, so that no earlier
  // answer can pass for its own.
  AnswerFile* const answerFile = AnswerFileNamed(command->answerFile);
  answer_.Clear();
  bool done = false;
  try {
    done = (this->*command->handler)(hasArguments ? text.substr(blank + 1) : std::string_view());
  } catch (...) {
    if (answerFile != nullptr) {
      try {
        answerFile->Write({});
      } catch (...) {
        // The command's own failure is the one to report.
      }
    }
    throw;
  }
  // A handler that returns false has its file emptied too, whatever it had already put into
  // answer_.
  if (answerFile != nullptr) answerFile->Write(done ? answer_.Text() : std::string_view());
  return done ? 1 : 0;
}

bool PdmHost::OnSave(const std::string& documentPath, std::string& error) {
  // Outside this mode the save goes through unregistered and counts as a success.
  if (!NoInputSaveMode()) return true;
  try {
    SavedDocument document;
    document.path = documentPath;
    // The file is read under its host path, while the document keeps the path the CAD application
    // gave.
    const auto hostPath = driveMap_.ToHost(documentPath);
    if (!hostPath) throw RegistrationRefused(fmt::format("the drive of {} is not mapped", documentPath));
    try {
      document.references = cad::ReadReferences(*hostPath);
    } catch (const cad::DocumentFileError& failure) {
      throw RegistrationRefused(failure.what());
    }
    document.script = ReadScriptFile(tempFolder_ / hostprotocol::kScriptFile, codePage_);
    document.user = Option("USER_NAME");
    // Only "-1" switches this on; an unset option reads as "" and leaves it off.
    document.shortExtensionsOff = Option("DONT_ASSOCIATE_PRT_ASM_DRW_EXTENSIONS_TO_SW") == "-1";
    // What a run read of the table is no longer what it holds.
    if (DocumentRows* const rows = store_.SharedRows(); rows != nullptr) rows->Clear();
    // The option is looked up at each save, so it can change between saves; both branches work on
    // the same pendingLinks_.
    if (Option(std::string(hostprotocol::kDeferRegistrationCommit)) == hostprotocol::kDeferOn) {
      batch_.Register(document, pendingLinks_);
    } else {
      RegisterDocument(store_, document, pendingLinks_);
    }
    return true;
  } catch (const std::exception& failure) {
    error = fmt::format("not registered in the PDM: {}", failure.what());
    return false;
  }
}

}  // namespace velmora::host
