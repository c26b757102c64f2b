// dupwiz: the Duplication Wizard on a local installation.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Dupwiz.h"
#include "ExitStatus.h"
#include "OutputBuffer.h"

// The command's result that could not be written (a full disk, /dev/full) is
// no result: the status says so, with the system's reason.
int main(int argc, char** argv) {
  velmora::dupwiz::OutputBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  const int status =
      velmora::dupwiz::Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), out, std::cerr);
  out.flush();
  if (buffer.Failure() == 0) return status;
  std::cerr << "dupwiz: write error: " << std::strerror(buffer.Failure()) << '\n';
  return status == velmora::dupwiz::kExitOpened ? velmora::dupwiz::kExitUsage : status;
}
