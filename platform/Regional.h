// The regional decimal and thousands separators, read once.
#pragma once

#include <string>

namespace plat {

struct NumberSeparators {
  std::u16string decimal;    // "." under the C locale
  std::u16string thousands;  // empty under the C locale
};

const NumberSeparators& RegionalSeparators();

}  // namespace plat
