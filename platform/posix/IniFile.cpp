// Options files read as the Windows INI functions read them, for the POSIX
// build: the first matching key of the first matching section counts.
#include "platform/IniFile.h"

#include <vector>

#include "platform/TextFile.h"

namespace plat {

namespace {

std::u16string Trimmed(const std::u16string& s) {
  const std::size_t b = s.find_first_not_of(u" \t");
  if (b == std::u16string::npos) return {};
  return s.substr(b, s.find_last_not_of(u" \t") - b + 1);
}

bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Leading decimal digits, with a sign; 0 when there are none.
int Leading(const std::u16string& v) {
  std::size_t i = 0;
  const bool minus = i < v.size() && v[i] == u'-';
  if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) ++i;
  long long n = 0;
  for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
    n = n * 10 + (v[i] - u'0');
    if (n > 0xFFFFFFFFll) n = 0xFFFFFFFFll;  // held, not overflowed
  }
  return static_cast<int>(static_cast<unsigned>(minus ? -n : n));
}

}  // namespace

int IniInt(const std::u16string& path, const std::u16string& section, const std::u16string& key,
           int fallback) {
  std::vector<std::u16string> lines;
  TextEncoding enc{};
  if (!ReadTextLines(path, lines, enc)) return fallback;
  bool inside = false;
  for (const std::u16string& raw : lines) {
    const std::u16string line = Trimmed(raw);
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[') {
      const std::size_t close = line.find(u']');
      if (inside) return fallback;
      inside =
          close != std::u16string::npos && SameName(Trimmed(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inside) continue;
    const std::size_t eq = line.find(u'=');
    if (eq == std::u16string::npos || !SameName(Trimmed(line.substr(0, eq)), key)) continue;
    const std::u16string value = Trimmed(line.substr(eq + 1));
    // An empty value counts as absent, as the system's function has it.
    return value.empty() ? fallback : Leading(value);
  }
  return fallback;
}

}  // namespace plat
