#include "cli/ExchangeScript.h"

#include <istream>
#include <ostream>

int RunExchangeScript(std::istream&, std::ostream&, std::ostream&) { return 0; }
