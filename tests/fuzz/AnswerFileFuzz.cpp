// The answer files the host writes for the command channel: any bytes as
// vlmreslt.in and vlmquery.in give the values of a key in file order, the
// same through every way of asking, and the in-context children of the
// answer's "CHILD=" lines.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "ScriptedCad.h"
#include "ScriptedUi.h"
#include "fs/HostTextFile.h"
#include "fs/LocalFileServices.h"
#include "naming/InContextChildren.h"
#include "pdm/CommandChannel.h"
#include "pdm/Database.h"
#include "pdm/HostProtocol.h"
#include "text/UpperCaseKey.h"
#include "text/Utf8.h"
#include "wizard/WizardContext.h"

using namespace velmora;

namespace {

// The in-context query asks no database.
class NoDatabase : public Database {
 public:
  std::unique_ptr<DatabaseConnection> Open(const std::string&, const std::string&, const std::string&) override {
    throw std::logic_error("the in-context query opened a database connection");
  }
};

// One wizard for the whole run: its form is too big to build for each input.
// Drive C: is the scratch folder, which is the temporary folder too.
struct InContextWizard {
  static constexpr std::string_view kDocument = "C:\\TOP.SLDASM";

  InContextWizard()
      : files(fs::DriveMap({{"C:", fuzz::ScratchFolder()}}), fuzz::ScratchFolder(), fs::CodePage("UTF-8")),
        connector(record),
        services{connector, files, database, ui, HostPath(fuzz::ScratchFolder().string()), "C:\\", {}},
        ctx(services) {
    fuzz::WriteScratchFile("TOP.SLDASM", "");
  }

  fs::LocalFileServices files;
  test::CadRecord record;
  test::ScriptedCadConnector connector;
  NoDatabase database;
  test::ScriptedUi ui;
  WizardServices services;
  WizardContext ctx;
};

// The number of children the lines name: one more than the commas after the
// first "CHILD=" of a line, in any letter case.
std::size_t ChildCount(const std::vector<std::string>& lines) {
  std::size_t count = 0;
  for (const std::string& line : lines) {
    const std::size_t at = UpperCaseKey(line).find("CHILD=");
    if (at == std::string::npos) continue;
    const std::string_view named = std::string_view(line).substr(at);
    count += 1 + static_cast<std::size_t>(std::count(named.begin(), named.end(), ','));
  }
  return count;
}

void CheckInContextChildren(const std::vector<std::string>& lines) {
  static InContextWizard wizard;
  wizard.record.calls.clear();
  std::vector<std::string> children;
  fuzz::Check(QueryInContextChildren(wizard.ctx, InContextWizard::kDocument, children), "the host answered");
  fuzz::Check(children.size() == ChildCount(lines), "every piece of a CHILD= line is a child");
  for (const std::string& child : children) fuzz::Check(child.find(',') == std::string::npos, "a child holds no comma");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::WriteScratchFile(hostprotocol::kResultFile, bytes);
  fuzz::WriteScratchFile(hostprotocol::kQueryFile, bytes);
  fs::LocalFileServices files(fs::DriveMap{}, fuzz::ScratchFolder(), fs::CodePage("UTF-8"));
  test::CadRecord record;
  test::ScriptedCadConnector connector(record);
  CommandChannel channel(connector, files);
  if (!IsUtf8(bytes)) {
    // Bytes the code page cannot read give no value: the read is refused.
    bool refused = false;
    try {
      channel.ReadResult("@OPTION_VALUE");
    } catch (const FileError&) {
      refused = true;
    }
    fuzz::Check(refused, "an answer that is no text of the code page is refused");
    return 0;
  }

  // The keys the wizard asks for, and one that the file itself holds.
  std::vector<std::string> keys = {"@OPTION_VALUE", "@CURRENT_PROJECT", "CHILD", ""};
  const std::vector<std::string> lines = fs::SplitTextLines(bytes);
  if (!lines.empty()) {
    const std::string& line = lines[size % lines.size()];
    keys.push_back(line.substr(0, line.find('=')));
  }
  for (const std::string& key : keys) {
    const std::optional<std::string> first = channel.ReadResult(key);
    const std::vector<std::string> all = channel.ReadResultValues(key);
    fuzz::Check(first.has_value() == !all.empty(), "ReadResult finds a value where ReadResultValues does");
    if (first) fuzz::Check(*first == all.front(), "ReadResult gives the first of ReadResultValues");
    fuzz::Check(channel.ReadResultValue(key, hostprotocol::kQueryFile) == first, "both answer files read alike");
    for (const std::string& value : all)
      fuzz::Check(bytes.find(key + "=" + value) != std::string_view::npos, "a value stands after its key");
    fuzz::Check(channel.FetchByUid("1000", key) == first.value_or(""), "FetchByUid reads the query file");
  }
  fuzz::Check(channel.GetOption("USER_NAME") == channel.ReadResult("@OPTION_VALUE"), "GetOption reads its answer");
  CheckInContextChildren(lines);
  return 0;
}
