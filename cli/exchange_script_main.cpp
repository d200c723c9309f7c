// exchange-script [SCRIPT]: runs a script of calls on one exchange object.
// exchange-script --version: the build's version.
#include <cstring>
#include <fstream>
#include <iostream>

#include "centerline_version.h"
#include "cli/ExchangeScript.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: exchange-script [SCRIPT]\n";
    return 2;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "centerline " CL_VERSION "\n";
    return 0;
  }
  if (argc == 2) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::cerr << "exchange-script: cannot open " << argv[1] << "\n";
      return 2;
    }
    return RunExchangeScript(in, std::cout, std::cerr);
  }
  return RunExchangeScript(std::cin, std::cout, std::cerr);
}
