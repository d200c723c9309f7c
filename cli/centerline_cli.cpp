// centerline-cli --folder DIR [--status] [--equidistant] [ACTION ...]: the dialog program
// without a screen.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CenterlineCli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunCenterlineCli(args, std::cout, std::cerr);
}
