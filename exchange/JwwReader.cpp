// stub: replaced by the module's implementation
#include "exchange/JwwGaibu.h"

void TJGdata::ParseTempLine(std::u16string_view line) {
  (void)line;
}
