/*
 * Runs a child process to completion and hands back its exit status and output, with a schema
 * check on the JSON that dupwiz prints. Output goes to files in the scratch folder, which are read
 * only after the child has ended, so a large output cannot block it as a full pipe would. The
 * schema check runs its validator through the same function, and the recursion ends there because
 * the validator's program is not dupwiz.
 */
#include "RunProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void ExpectStateMatchesTheSchema(const std::string& json, const std::filesystem::path& scratch) {
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  if (source == nullptr || json.empty() || json.front() != '{') return;
  const std::filesystem::path document = scratch / "state-for-the-schema.json";
  // The temporary stream is closed at the end of this statement, so the validator finds the whole
  // text on disk.
  std::ofstream(document, std::ios::binary) << json;
  const std::filesystem::path root(source);
  const ProcessResult check = RunProcess("/usr/bin/python3",
                                         {(root / "tests/support/validate-json.py").string(),
                                          (root / "docs/dupwiz-state.schema.json").string(), document.string()},
                                         {{"PATH", "/usr/bin:/bin"}, {"LC_ALL", "C.UTF-8"}}, scratch);
  EXPECT_EQ(check.status, 0) << "the JSON does not follow docs/dupwiz-state.schema.json:\n" << check.err;
  std::filesystem::remove(document);
}

ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment, const std::filesystem::path& scratch) {
  const std::filesystem::path outFile = scratch / "stdout.txt";
  const std::filesystem::path errFile = scratch / "stderr.txt";

  std::vector<std::string> argStrings{program.string()};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argStrings, which must not grow from here on: a reallocation would
  // leave them dangling. The same holds for envStrings below.
  for (std::string& arg : argStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : environment) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Truncation drops the output of an earlier run in the same scratch folder.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawn does not search PATH, and it returns the error number instead of setting errno.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program.string());

  int waitStatus = 0;
  if (waitpid(pid, &waitStatus, 0) != pid) throw std::runtime_error("lost " + program.string());
  ProcessResult result;
  // A child killed by SIGKILL (9) gives 137.
  result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  result.out = ReadAll(outFile);
  result.err = ReadAll(errFile);
  // This must follow both reads, because the nested run overwrites stdout.txt and stderr.txt in
  // this scratch folder.
  if (program.filename() == "dupwiz" && std::find(args.begin(), args.end(), "--json") != args.end())
    ExpectStateMatchesTheSchema(result.out, scratch);
  return result;
}

}  // namespace velmora::test
