#pragma once

#include <string>
#include <string_view>

namespace velmora::install::layout {

// What lies where in an installation folder. Folders are relative to it.
inline constexpr std::string_view ConfigFile = "installation.toml";
inline constexpr std::string_view DatabaseFile = "velmora.db";
inline constexpr std::string_view MainMessageFile = "velmora.msg";
inline constexpr std::string_view LanguageMessageFile = "dbfields.msg";
inline constexpr std::string_view ExtraMessageFile = "VELMORA_CUSTOM.MSG";
inline constexpr std::string_view TempFolder = "tmp";
inline constexpr std::string_view UsersFolder = "users";
inline constexpr std::string_view VaultDriveFolder = "vault/C";

inline constexpr std::string_view UsersDirectory = "U:\\";
inline constexpr std::string_view DefaultUser = "designer";
inline constexpr std::string_view SharedCheckInDirectory = "C:\\VAULT\\SHARED\\";
inline constexpr std::string_view LocalCheckOutRoot = "C:\\VAULT\\LOCAL\\";

// The five language folders under LANG, in the order of DATABASE_LOCALIZATION 0 to 4.
inline constexpr std::string_view Languages[] = {"ENGLISH", "ITALIAN", "FRENCH", "GERMAN", "SPANISH"};

// A user's folder name: blanks become "_", as the wizard builds it.
inline std::string UserFolderName(std::string_view user) {
  std::string name(user);
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

}  // namespace velmora::install::layout
