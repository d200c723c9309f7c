// exchange-script [SCRIPT]: runs a script of calls on one exchange object.
// exchange-script --version: the build's version.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "centerline_version.h"
#include "cli/ExchangeScript.h"
#include "platform/NativePath.h"

namespace {

// Output that did not arrive must not pass for a script that printed
// nothing: exit status 1, which the runner itself never returns.
int Finish(int status) {
  if (std::cout.flush()) return status;
  std::cerr << "exchange-script: cannot write to standard output\n";
  return 1;
}

// The script file, opened and readable; a folder opens on some systems but
// fails at the first read, which peek() makes now.
bool OpenScript(const std::string& arg, std::ifstream& in) {
  std::u16string path;
  std::filesystem::path name;
  if (!plat::PathFromArgument(arg, path) || !plat::StreamPath(path, name)) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return false;
  in.open(name, std::ios::binary);
  if (!in) return false;
  in.peek();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = plat::CommandLineArguments(argc, argv);
  if (args.size() > 1) {
    std::cerr << "usage: exchange-script [SCRIPT]\n";
    return 2;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "centerline " CL_VERSION "\n";
    return Finish(0);
  }
  if (args.size() == 1) {
    std::ifstream in;
    if (!OpenScript(args[0], in)) {
      std::cerr << "exchange-script: cannot open " << args[0] << "\n";
      return 2;
    }
    return Finish(RunExchangeScript(in, std::cout, std::cerr));
  }
  int status = RunExchangeScript(std::cin, std::cout, std::cerr);
  // Standard input reads through the C library, whose read errors end the
  // stream as its end would.
  if (status == 0 && std::ferror(stdin)) {
    std::cerr << "exchange-script: cannot read standard input\n";
    status = 2;
  }
  return Finish(status);
}
