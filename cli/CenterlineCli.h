// The dialog program on the headless toolkit, driven by command-line actions.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// centerline-cli --folder DIR [--status] [--equidistant] [--report FILE]
// [ACTION ...]; args without the program name. Prints what the dialog shows
// (UTF-8) and returns the exit status: 0 after an accepted OK whose answer
// was written, 1 for any other close, 2 for a usage error. A report that
// cannot be written is told by its message line; the answer is written all
// the same, so it leaves the status as it is.
int RunCenterlineCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
