// centerline-cli --folder DIR [--status] [--equidistant] [--report FILE]
// [ACTION ...]: the dialog program without a screen. centerline-cli
// --version: the build's version.
#include <iostream>
#include <string>
#include <vector>

#include "centerline_version.h"
#include "cli/CenterlineCli.h"
#include "platform/NativePath.h"

namespace {

// Output that did not arrive must not pass for a run that printed nothing.
int Finish(int status) {
  if (std::cout.flush()) return status;
  std::cerr << "centerline-cli: cannot write to standard output\n";
  return kOutputLost;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = plat::CommandLineArguments(argc, argv);
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "centerline " CL_VERSION "\n";
    return Finish(0);
  }
  return Finish(RunCenterlineCli(args, std::cout, std::cerr));
}
