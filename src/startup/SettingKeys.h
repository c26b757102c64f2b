#pragma once

#include <span>
#include <string>
#include <string_view>

#include "wizard/WizardSettings.h"

namespace velmora {

// A scalar setting under its parameter-file key: a number or a text member.
struct SettingKey {
  std::string_view key;
  // A numbered setting: its number as the file writes it, and the setting a
  // number of the file gives.
  int (*number)(const WizardSettings&) = nullptr;
  void (*setNumber)(WizardSettings&, int) = nullptr;
  std::string WizardSettings::*text = nullptr;
};

// The scalar keys in the order the parameter file writes them. FILTER comes
// before them and FIELDTOREAD after them.
std::span<const SettingKey> ScalarSettingKeys();

// The key's entry, or null for a key that is no scalar setting (exact match).
const SettingKey* FindScalarSettingKey(std::string_view key);

// The value as the parameter file writes it: numbers in decimal.
std::string SettingValueText(const WizardSettings& settings, const SettingKey& key);

}  // namespace velmora
