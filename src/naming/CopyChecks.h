#pragma once

#include <string>
#include <string_view>

namespace velmora {

struct WizardContext;

// The message of a planned copy whose path is taken on disk.
std::string AlreadyExists(std::string_view newPath);

// The checks a planned copy must pass, in this order, ending at the first that
// fails: no file at newPath, no document in the database with the ID the copy
// will carry (FileBaseName of newPath), a file at sourcePath. "0" when all
// pass, else the failing check's message. The simulation makes them when it
// names a component, the copy run again for every row before it copies.
// The database check opens a connection of its own.
std::string CheckNewCopy(WizardContext& ctx, std::string_view newPath, std::string_view sourcePath);

}  // namespace velmora
