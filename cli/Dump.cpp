#include "cli/ExchangeScript.h"
#include "exchange/JwwGaibu.h"

std::string DumpJson(const TJGdata&) { return "{}"; }
