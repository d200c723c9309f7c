// The script runner for the exchange object and the helper functions.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

class TJGdata;

// One argument of an operation; only the member of its kind is set.
struct CallArg {
  int i = 0;
  double d = 0.0;
  bool b = false;
  std::u16string t;
};

// One public operation of the exchange object, listed once for the script
// runner and the writer fuzzer: its name, the kinds of its arguments (a
// letter each: i integer, d double, b Boolean written true or false, t
// text, p a file's path, in CallArg::t) and the call, which prints a result,
// if it has one, on `out`. An operation with two forms has a row for each.
struct ExchangeCall {
  std::string_view name;
  std::string_view kinds;
  void (*call)(TJGdata& g, const CallArg* a, std::ostream& out);
  // Reads or writes the file its argument names, or sets the store's
  // bookkeeping by hand: not for a fuzzer's arbitrary arguments.
  bool scriptOnly = false;
};

std::span<const ExchangeCall> ExchangeCalls();

// Runs the calls of a script (UTF-8, one call a line, TAB-separated fields)
// on one exchange object; a byte-order mark before the first call is passed
// over. Returns the exit status: 0, or 2 after an unknown call, wrong
// arguments or a read error of `in` (reported on err with the line number).
int RunExchangeScript(std::istream& in, std::ostream& out, std::ostream& err);
