// The user's parameter file: any text loads, and the settings it gives are
// saved and loaded again without a change.
#include "FuzzTarget.h"
#include "fs/HostTextFile.h"
#include "startup/ParameterFormat.h"
#include "structure/FilterText.h"

namespace {

using namespace velmora;

// Loads the text as the start does: the filter box turns the filter text into
// the filter patterns.
WizardSettings Load(std::string_view text) {
  WizardSettings settings;
  const ParameterFileContent content = ReadParameterLines(fs::SplitTextLines(text), settings);
  fuzz::Check(content.fieldsToRead == settings.fieldsToRead, "the fields shown are the fields read");
  settings.filterPatterns = SplitFilterText(content.filterText);
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const WizardSettings loaded = Load(fuzz::Bytes(data, size));
  const std::string saved = FormatParameterFile(loaded);
  fuzz::Check(Load(saved) == loaded, "saved settings load back unchanged");
  fuzz::Check(FormatParameterFile(Load(saved)) == saved, "saving loaded settings gives the same file");
  return 0;
}
