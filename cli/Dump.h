// The state of the exchange object as JSON, for the script driver's `dump`,
// the tests and the fuzzers.
#pragma once

#include <string>

class TJGdata;

// One line of JSON (no line break): every field by its name, each entity
// array holding its first count elements.
std::string DumpJson(const TJGdata& jg);
