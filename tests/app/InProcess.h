#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "RunEnvironment.h"
#include "RunProcess.h"

namespace velmora::test {

// dupwiz run in this process on args, with its output and error streams
// captured and the environment given (nothing of the test process's own);
// every --json state is checked against the schema, with scratch for the check.
ProcessResult RunDupwiz(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                        const cli::RunEnvironment& environment = {});

// dupwiz-vault run in this process on args, as RunDupwiz runs dupwiz.
ProcessResult RunVault(const std::vector<std::string>& args, const cli::RunEnvironment& environment = {});

}  // namespace velmora::test
