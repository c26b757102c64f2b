// The script file the host reads while it registers a saved document: any
// bytes give the project and the field lines, or a refusal that names the file.
#include <string>

#include "FuzzTarget.h"
#include "host/ScriptFile.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const std::filesystem::path file = fuzz::WriteScratchFile("vlmscrpt.out", bytes);
  try {
    const host::ScriptFile script = host::ReadScriptFile(file, fs::CodePage("UTF-8"));
    for (const host::AnswerLine& field : script.fields) {
      fuzz::Check(!field.key.empty(), "a field line has a key");
      fuzz::Check(field.key != host::ScriptFile::kProjectKey, "the project is no field");
      fuzz::Check(field.key.find('=') == std::string::npos, "a key ends at the first \"=\"");
      fuzz::Check(bytes.find(field.key + "=" + field.value) != std::string_view::npos, "a field line is in the file");
    }
  } catch (const host::RegistrationRefused& refusal) {
    fuzz::Check(std::string_view(refusal.what()).find(file.string()) != std::string_view::npos,
                "a refusal names the script file");
  }
  return 0;
}
