#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "RunEnvironment.h"

namespace velmora::vault {

// dupwiz-vault with args (the arguments after the program's name): the
// command's output on out, what it tells the user on err; the exit status
// (0, or VaultStatus). The environment is the process's own unless a caller
// gives one.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const cli::RunEnvironment& environment);
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora::vault
