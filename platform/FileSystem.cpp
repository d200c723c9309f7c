// The names of the replacing writes' temporary files, shared by both sides.
#include "platform/FileSystem.h"

namespace plat {

namespace {

const std::string_view kTempPrefix = ".~cl";
const std::string_view kTempSuffix = ".tmp";

// A decimal number of 1 to 10 digits below 2^32, without a leading zero;
// the digits are taken off the front of s.
bool TakeNumber(std::string_view& s, unsigned long& value) {
  std::size_t n = 0;
  unsigned long long v = 0;
  while (n < s.size() && n < 11 && s[n] >= '0' && s[n] <= '9') v = v * 10 + (s[n++] - '0');
  if (n == 0 || n > 10 || (n > 1 && s[0] == '0') || v > 0xFFFFFFFFu) return false;
  value = static_cast<unsigned long>(v);
  s.remove_prefix(n);
  return true;
}

}  // namespace

std::string TempFileName(unsigned long pid, unsigned n) {
  return std::string(kTempPrefix) + std::to_string(pid) + "_" + std::to_string(n) +
         std::string(kTempSuffix);
}

bool ParseTempFileName(std::string_view name, unsigned long& pid) {
  if (name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
  name.remove_prefix(kTempPrefix.size());
  unsigned long number = 0;
  if (!TakeNumber(name, pid) || pid == 0 || name.substr(0, 1) != "_") return false;
  name.remove_prefix(1);
  return TakeNumber(name, number) && name == kTempSuffix;
}

}  // namespace plat
