#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::test {

struct ProcessResult {
  int status = -1;  // the exit status; 128 + the signal when killed by one
  std::string out;
  std::string err;
};

// Runs program with args in an environment of exactly the given variables,
// with standard input empty; standard output and error are captured through
// files in scratch.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment, const std::filesystem::path& scratch);

// Every state that dupwiz prints as JSON for a test, in a process or in this
// one, is checked against the documented schema, so that the schema is what
// the program writes. Text that is no JSON object is left alone.
void ExpectStateMatchesTheSchema(const std::string& json, const std::filesystem::path& scratch);

}  // namespace velmora::test
