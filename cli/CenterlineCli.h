// The dialog program on the headless toolkit, driven by command-line actions.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// centerline-cli --folder DIR [--status] [--equidistant] [--report FILE]
// [ACTION ...]; args without the program name, as plat::CommandLineArguments
// gives them. Prints what the dialog shows (UTF-8) and returns the exit
// status: 0 after an accepted OK whose answer was written, 1 for any other
// close, 2 for a usage error. A report that cannot be written is told by its
// message line; the answer is written all the same, so it leaves the status
// as it is. The caller checks that `out` took everything (kOutputLost).
int RunCenterlineCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The exit status when standard output could not be written: what the run
// printed is lost, whatever it did, so it is not 1 (closed without an
// accepted OK) nor 0.
constexpr int kOutputLost = 3;
