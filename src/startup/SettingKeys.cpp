/*
 * Ties each scalar key of the parameter file to a member of WizardSettings through a pointer to
 * member. Reading looks a key up in the table and writing walks it in order, so both follow the
 * same entries.
 */
#include "startup/SettingKeys.h"

#include <fmt/format.h>

namespace velmora {
namespace {

// Each entry sets exactly one of the two pointers. Users of an entry test number and otherwise
// follow text unchecked, so an entry with neither would be undefined behaviour. Moving an entry
// changes the order of the saved file.
constexpr SettingKey kScalarKeys[] = {
    {"FILTERMATCH", &WizardSettings::FILTERMATCH},
    {"GLOBALPREFIX", &WizardSettings::GLOBALPREFIX},
    {"GLOBALPREFIXTEXT", nullptr, &WizardSettings::GLOBALPREFIXTEXT},
    {"GLOBALREPLACETEXT", nullptr, &WizardSettings::GLOBALREPLACETEXT},
    {"GLOBALREPLACEWITHTEXT", nullptr, &WizardSettings::GLOBALREPLACEWITHTEXT},
    {"GLOBALUSEDBFILTER", &WizardSettings::GLOBALUSEDBFILTER},
    {"GLOBALUSEDBFILTERFIELD", nullptr, &WizardSettings::GLOBALUSEDBFILTERFIELD},
    {"GLOBALUSEDBFILTERFIELDVALUE", nullptr, &WizardSettings::GLOBALUSEDBFILTERFIELDVALUE},
    {"GLOBALCOPYCOMPLETE", &WizardSettings::GLOBALCOPYCOMPLETE},
    {"GLOBALOPENASSEMBLY", &WizardSettings::GLOBALOPENASSEMBLY},
    {"GLOBALFLATSTRUCTURE", &WizardSettings::GLOBALFLATSTRUCTURE},
    {"GLOBALUSELOCALCHECKEDOUT", &WizardSettings::GLOBALUSELOCALCHECKEDOUT},
    {"CREATEINNEWDIRECTORY", &WizardSettings::CREATEINNEWDIRECTORY},
    {"STARTDIRROOT", nullptr, &WizardSettings::STARTDIRROOT},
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
  return key.number ? fmt::format("{}", settings.*(key.number)) : settings.*(key.text);
}

}  // namespace velmora
