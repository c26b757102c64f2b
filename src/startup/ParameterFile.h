#pragma once

#include <string>

namespace velmora {

struct WizardContext;

// The user's parameter file: UsersDirectory, the user name with every blank
// as "_", then "\AsmWizard.par". No separator is put after UsersDirectory: it
// ends with one.
std::string ParameterFilePath(const WizardContext& ctx);

// Takes UsersDirectory from the installation, then reads the parameter file
// into the settings, the filter text into FilterEditBox and the fields into
// FieldsToRead. Without a file the defaults stay. Throws FileError when the
// file exists but cannot be read.
void LoadSettings(WizardContext& ctx);

// Writes the settings to the parameter file. The file is written beside the
// old one and then put in its place, so a failed save leaves the old file as
// it was. Throws FileError naming the path (a missing user folder included:
// no folder is created), and, before anything is written, naming the key of a
// value with a CR or LF, which would write a line of its own.
void SaveSettings(WizardContext& ctx);

}  // namespace velmora
