#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velmora {

class CommandChannel;
class FileServices;
class HostPath;
class UiServices;

// The installation's names of tables and fields under their logical keys
// (NAME_DOCUMENT_TABLE, NAME_FIELD_ID, ...). Keys are exact, letter case
// included; the first definition of a key wins.
class FieldNames {
 public:
  // Adds the entry unless the key is held already; false when it was.
  bool Add(std::string key, std::string value);
  bool Contains(std::string_view key) const;
  // The value with blanks removed at both ends; "" when the key is absent.
  std::string Lookup(std::string_view key) const;
  std::size_t Size() const { return entries_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

// Parses one message file into names. Comment lines start with ";". A line
// with a TAB has its key before the first TAB (blanks trimmed), any other line
// before the first blank (untrimmed); the value runs from the first double
// quote to the next one or the line end. Lines that do not fit are skipped.
// Throws FileError when the file cannot be read.
void LoadMessageFile(const FileServices& files, const HostPath& path, FieldNames& names);

// Empties names and loads the installation's message files: velmora.msg, the
// language file chosen by the PDM option "DATABASE_LOCALIZATION", then every
// VELMORA_*.MSG of the installation folder. False when the main or the language
// file is missing (reported by a message box when reportFailure is set).
// Afterwards the channel's application object exists and command errors are
// shown. An empty installationPath counts as a missing main file.
bool LoadLocalization(bool reportFailure, const HostPath& installationPath, const FileServices& files,
                      CommandChannel& channel, UiServices& ui, FieldNames& names);

}  // namespace velmora
