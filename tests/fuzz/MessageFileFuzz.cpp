// The installation's message files: any bytes load as names, every name
// looked up without its blanks and without a double quote.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "fs/HostTextFile.h"
#include "fs/LocalFileServices.h"
#include "pdm/FieldNames.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::WriteScratchFile("velmora.msg", bytes);
  fs::LocalFileServices files(fs::DriveMap(), fuzz::ScratchFolder());
  const HostPath file = files.TempFolder().Join("velmora.msg");
  FieldNames names;
  try {
    LoadMessageFile(files, file, names);
  } catch (const FileError& refusal) {
    // A byte of no character of the code page.
    fuzz::Check(std::string_view(refusal.what()).find(file.Text()) != std::string_view::npos,
                "a refusal names the message file");
    return 0;
  }
  const std::vector<std::string> lines = fs::SplitTextLines(bytes);
  fuzz::Check(names.Size() <= lines.size(), "one name at most a line");

  // Loading a second time adds nothing: the first definition of a key wins.
  FieldNames twice = names;
  LoadMessageFile(files, file, twice);
  fuzz::Check(twice.Size() == names.Size(), "a key is defined once");
  for (const std::string& line : lines) {
    const std::string key = line.substr(0, line.find_first_of("\t "));
    if (!names.Contains(key)) continue;
    const std::string value = names.Lookup(key);
    fuzz::Check(value.find('"') == std::string::npos, "a value ends before the closing double quote");
    fuzz::Check(value.empty() || (value.front() != ' ' && value.back() != ' '),
                "a looked-up value has no blanks around it");
  }
  return 0;
}
