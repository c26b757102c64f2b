/*
 * Translates each scalar setting between its member of WizardSettings and the value stored under
 * its key. A table row carries the key and either a pair of function pointers, instantiated for
 * one member and one code table, or a pointer to a string member. A caller finds a row by its key
 * and stores through setNumber or text, or walks the span and asks SettingValueText for each
 * value. The tables are constant, so the only state that changes is the settings object passed in.
 */
#include "startup/SettingKeys.h"

#include <type_traits>

#include <fmt/format.h>

namespace velmora {
namespace {

// The number the parameter file stores for a value of a setting.
template <typename Value>
struct SettingCode {
  Value value;
  int number;
};

constexpr SettingCode<FilterMatch> kFilterMatchCodes[] = {
    {FilterMatch::RemoveMatching, 1},
    {FilterMatch::KeepMatching, 2},
};
constexpr SettingCode<NamingMode> kNamingModeCodes[] = {
    {NamingMode::Suffix, 1},
    {NamingMode::Prefix, 2},
    {NamingMode::Replace, 3},
};
constexpr SettingCode<CopyScope> kCopyScopeCodes[] = {
    {CopyScope::SelectedComponents, 1},
    {CopyScope::CompleteStructure, 2},
};
constexpr SettingCode<TargetDirectories> kTargetDirectoriesCodes[] = {
    {TargetDirectories::Original, 1},
    {TargetDirectories::NewRoot, 2},
};
constexpr SettingCode<bool> kToggleCodes[] = {
    {false, 0},
    {true, 1},
};

template <auto member, const auto& codes>
int NumberOf(const WizardSettings& settings) {
  const auto& choice = settings.*member;
  // The loop serves a choice that holds a named value; the return after it is for one that holds a
  // bare number. A value added to an enumeration therefore needs a row in its code table too, or
  // the lookup falls through to a number the choice does not hold.
  if (const auto value = choice.Named()) {
    for (const auto& code : codes)
      if (code.value == *value) return code.number;
  }
  return *choice.UnnamedNumber();
}

// Any other number is kept as it was read.
template <auto member, const auto& codes>
// cppcheck-suppress unusedFunction ; Numbered takes its address, which cppcheck does not see
void TakeNumber(WizardSettings& settings, int number) {
  using Choice = std::remove_reference_t<decltype(settings.*member)>;
  for (const auto& code : codes) {
    if (code.number == number) {
      settings.*member = code.value;
      return;
    }
  }
  // With kFilterMatchCodes, 2 becomes KeepMatching, while 7 matches no row and is stored unnamed,
  // so NumberOf later gives the same 7 back.
  settings.*member = Choice::Unnamed(number);
}

template <auto member, const auto& codes>
constexpr SettingKey Numbered(std::string_view key) {
  return {key, &NumberOf<member, codes>, &TakeNumber<member, codes>};
}

// Both function pointers stay null, which is how SettingValueText tells a text key from a numbered
// one; it reads the member pointer only then.
constexpr SettingKey Text(std::string_view key, std::string WizardSettings::*member) {
  return {key, nullptr, nullptr, member};
}

constexpr SettingKey kScalarKeys[] = {
    Numbered<&WizardSettings::filterMatch, kFilterMatchCodes>("FILTERMATCH"),
    Numbered<&WizardSettings::namingMode, kNamingModeCodes>("GLOBALPREFIX"),
    Text("GLOBALPREFIXTEXT", &WizardSettings::affixText),
    Text("GLOBALREPLACETEXT", &WizardSettings::replaceText),
    Text("GLOBALREPLACEWITHTEXT", &WizardSettings::replaceWithText),
    Numbered<&WizardSettings::useDatabaseFilter, kToggleCodes>("GLOBALUSEDBFILTER"),
    Text("GLOBALUSEDBFILTERFIELD", &WizardSettings::databaseFilterField),
    Text("GLOBALUSEDBFILTERFIELDVALUE", &WizardSettings::databaseFilterValue),
    Numbered<&WizardSettings::copyScope, kCopyScopeCodes>("GLOBALCOPYCOMPLETE"),
    Numbered<&WizardSettings::openAfterDuplication, kToggleCodes>("GLOBALOPENASSEMBLY"),
    Numbered<&WizardSettings::keepDirectoryLevels, kToggleCodes>("GLOBALFLATSTRUCTURE"),
    Numbered<&WizardSettings::useLocalCheckedOut, kToggleCodes>("GLOBALUSELOCALCHECKEDOUT"),
    Numbered<&WizardSettings::targetDirectories, kTargetDirectoriesCodes>("CREATEINNEWDIRECTORY"),
    Text("STARTDIRROOT", &WizardSettings::newRootDirectory),
};

}  // namespace

std::span<const SettingKey> ScalarSettingKeys() { return kScalarKeys; }

const SettingKey* FindScalarSettingKey(std::string_view key) {
  for (const SettingKey& entry : kScalarKeys) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

std::string SettingValueText(const WizardSettings& settings, const SettingKey& key) {
  return key.number ? fmt::format("{}", key.number(settings)) : settings.*(key.text);
}

}  // namespace velmora
