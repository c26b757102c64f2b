// The answer files the host writes for the command channel: any bytes as
// vlmreslt.in and vlmquery.in give the values of a key in file order, the
// same through every way of asking.
#include <optional>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ScriptedCad.h"
#include "fs/HostTextFile.h"
#include "fs/LocalFileServices.h"
#include "pdm/CommandChannel.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::WriteScratchFile(CommandChannel::kResultFile, bytes);
  fuzz::WriteScratchFile(CommandChannel::kQueryFile, bytes);
  fs::LocalFileServices files(fs::DriveMap{}, fuzz::ScratchFolder());
  test::CadRecord record;
  test::ScriptedCadConnector connector(record);
  CommandChannel channel(connector, files);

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
    fuzz::Check(channel.ReadResultValue(key, CommandChannel::kQueryFile) == first, "both answer files read alike");
    for (const std::string& value : all)
      fuzz::Check(bytes.find(key + "=" + value) != std::string_view::npos, "a value stands after its key");
    fuzz::Check(channel.FetchByUid("1000", key) == first.value_or(""), "FetchByUid reads the query file");
  }
  fuzz::Check(channel.GetOption("USER_NAME") == channel.ReadResult("@OPTION_VALUE"), "GetOption reads its answer");
  return 0;
}
