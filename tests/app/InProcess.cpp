/*
 * Calls each tool's Run function directly, with string streams for output and error, and returns
 * its status and both texts as one ProcessResult.
 */
#include "InProcess.h"

#include <algorithm>
#include <sstream>

#include "Dupwiz.h"
#include "DupwizVault.h"

namespace velmora::test {

ProcessResult RunDupwiz(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                        const cli::RunEnvironment& environment) {
  std::ostringstream out;
  std::ostringstream err;
  ProcessResult result;
  result.status = dupwiz::Run(args, out, err, environment);
  result.out = out.str();
  result.err = err.str();
  // The check follows the arguments and not the status: a run with --json that fails is checked
  // too, on whatever it wrote to out.
  if (std::find(args.begin(), args.end(), "--json") != args.end()) ExpectStateMatchesTheSchema(result.out, scratch);
  return result;
}

ProcessResult RunVault(const std::vector<std::string>& args, const cli::RunEnvironment& environment) {
  std::ostringstream out;
  std::ostringstream err;
  ProcessResult result;
  result.status = vault::Run(args, out, err, environment);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace velmora::test
