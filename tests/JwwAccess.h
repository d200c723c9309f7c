// Reaches the private steps of the exchange object from tests: one
// definition for every test file, since the friend declaration names a
// single type.
#pragma once

#include <string_view>

#include "exchange/JwwGaibu.h"

struct TJGdataAccess {
  static void Parse(TJGdata& jg, std::u16string_view line) { jg.ParseTempLine(line); }
  static int ColNo(const TJGdata& jg, int col) { return jg.GetColNo(col); }
  static int LtpNo(const TJGdata& jg, int ltp) { return jg.GetLtpNo(ltp); }
};
