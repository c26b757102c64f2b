#pragma once

#include <string>
#include <string_view>

#include "wizard/WizardSettings.h"

namespace velmora {

class DatabaseConnection;
class FileServices;
struct WizardContext;

// A copy's path as Windows makes it of the text (NormalWindowsPath: "/" for
// "\", "." and ".." resolved), the text the row keeps and the copy is
// registered under. A path whose last name is no file name ("C:\Y\",
// "C:\Y\..") is kept as it is, for CheckPlannedName to refuse.
std::string NormalNewPath(std::string_view newPath);

// The message of a planned copy whose path is taken on disk.
std::string AlreadyExists(std::string_view newPath);

// Whether newPath can be a copy's path in the vault: it is on a drive or
// share that the file services map, and none of its names holds a character
// that no Windows file name may hold (CheckNewFileName's characters other
// than the separators), is a device's name (NUL, CON, COM1, ...), ends in "."
// or a blank, or is longer than 255 bytes, and the host can name a file at
// its path (FileServices::HostCanName). "0" when it can, else the message
// naming the path and the drive, share or name.
std::string CheckTargetPath(const FileServices& files, std::string_view newPath);

// Whether the new file name of a copy (the name part BuildNewPath gave for
// newPath) holds a character that no Windows file name may hold: "\", "/", ":",
// "*", "?", """, "<", ">", "|" or a control character, which an affix or a
// replacement text may bring in. "0" when it holds none, else the message,
// which points at the text of the naming mode to check.
std::string CheckNewFileName(std::string_view fileName, SettingChoice<NamingMode> namingMode);

// Whether newPath names a file that can be the copy of sourcePath: its last
// name is a file name (not empty, "." or ".."), it gives the copy an ID
// (FileBaseName is not empty), and the copy is a document of its source's
// kind (GetDocumentType), which registration keys on. "0" when it does, else
// the message naming the path.
std::string CheckPlannedName(WizardContext& ctx, std::string_view newPath, std::string_view sourcePath);

// The checks a planned copy must pass, in this order, ending at the first that
// fails: CheckTargetPath, CheckPlannedName, no file at newPath, no document
// in the database with the ID the copy will carry (FileBaseName of newPath), a
// file at sourcePath.
// "0" when all pass, else the failing check's message. The simulation makes
// them when it names a component, the copy run again for every row before it
// copies (a row the user renamed included). The database is read on the
// run's connection.
std::string CheckNewCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view newPath,
                         std::string_view sourcePath);
// CheckNewCopy, and then whether the source file is a document of the CAD
// application (CadApplication::IsDocumentFile), NotADocument's message when
// it is not: a file that is no document could be copied, but the copy's
// references could never be changed.
std::string CheckNewDocumentCopy(WizardContext& ctx, DatabaseConnection& run, std::string_view newPath,
                                 std::string_view sourcePath);

}  // namespace velmora
