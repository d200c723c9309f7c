// Z-order keys: the bits of two cell indices interleaved, so that cells near
// each other in the plane get keys near each other.
#pragma once

#include <cstdint>

// The low 32 bits of v spread to the even bit positions of the result.
inline std::uint64_t SpreadBits(std::uint64_t v) {
  v &= 0xFFFFFFFFull;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
  v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
  v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Full;
  v = (v | (v << 2)) & 0x3333333333333333ull;
  v = (v | (v << 1)) & 0x5555555555555555ull;
  return v;
}
