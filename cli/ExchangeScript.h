// The script runner for the exchange object and the helper functions.
#pragma once

#include <iosfwd>
#include <string>

class TJGdata;

// Runs the calls of a script (UTF-8, one call a line, TAB-separated fields)
// on one exchange object. Returns the exit status: 0, or 2 after an unknown
// call or wrong arguments (reported on err with the line number).
int RunExchangeScript(std::istream& in, std::ostream& out, std::ostream& err);

// The state of the exchange object as one line of JSON (no line break).
std::string DumpJson(const TJGdata& jg);
