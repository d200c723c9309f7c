// centerline-cli --folder DIR [--status] [--equidistant] [--report FILE]
// [ACTION ...]: the dialog program without a screen. centerline-cli
// --version: the build's version.
#include <iostream>
#include <string>
#include <vector>

#include "centerline_version.h"
#include "cli/CenterlineCli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "centerline " CL_VERSION "\n";
    return 0;
  }
  return RunCenterlineCli(args, std::cout, std::cerr);
}
