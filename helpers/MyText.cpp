// MyFunc: text and number conversion, text access, file and keyboard probes,
// colour packing. The geometry lives in MyGeometry.cpp and MyArc.cpp.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "helpers/MyFunc.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Regional.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::u16string Widen(const char* p, std::size_t n) {
  std::u16string out(n, u'\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(p[i]);
  return out;
}

// True when the exact value of a (finite, > 0) lies exactly half-way between
// two neighbours of the decimal grid whose first dropped digit sits at 10^p,
// that is when its exact decimal expansion ends in a single 5 at 10^p.
// With a = M * 2^q (M odd) the expansion ends at 10^q when q < 0, and the
// last digit is then always 5; when q >= 0 the value is an integer and the
// tie needs M to be a multiple of 5^(p+1) with q == p.
bool IsExactTie(double a, int p) {
  const auto bits = std::bit_cast<std::uint64_t>(a);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
  int q = -1074;  // subnormal
  if (biased != 0) {
    mant |= std::uint64_t{1} << 52;
    q = biased - 1075;
  }
  const int shift = std::countr_zero(mant);
  mant >>= shift;
  q += shift;
  if (q != p) return false;
  if (p < 0) return true;
  if (p + 1 > 22) return false;  // 5^23 exceeds every 53-bit mantissa
  std::uint64_t five = 1;
  for (int i = 0; i <= p; ++i) five *= 5;
  return mant % five == 0;
}

// Adds one unit in the last place to a string of decimal digits (a "." is
// stepped over); returns true when the carry runs out of the front.
bool IncrementDigits(char* first, char* last) {
  for (char* p = last; p != first;) {
    --p;
    if (*p == '.') continue;
    if (*p != '9') {
      ++*p;
      return false;
    }
    *p = '0';
  }
  return true;
}

// Significant digits of a > 0 rounded to 15, ties away from zero, trailing
// zeros removed; the value is d[0].d[1]d[2]... * 10^exp10.
struct Digits15 {
  char d[20];
  int n;
  int exp10;
};

// Reads the digits and exponent of "d.ddd...e+XX" as to_chars writes it.
void ParseScientific(const char* first, const char* last, Digits15& out) {
  out.n = 0;
  const char* p = first;
  for (; *p != 'e'; ++p) {
    if (*p != '.') out.d[out.n++] = *p;
  }
  const bool neg = p[1] == '-';
  int ex = 0;
  for (p += 2; p != last; ++p) ex = ex * 10 + (*p - '0');
  out.exp10 = neg ? -ex : ex;
}

void Round15(double a, Digits15& out) {
  char buf[40];
  // Correctly rounded on the exact binary value; only an exact tie needs more,
  // as the library breaks it to even.
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
  ParseScientific(buf, r.ptr, out);
  if (IsExactTie(a, out.exp10 - 15)) {
    // Sixteen digits hold the tie exactly: keep fifteen and round away.
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 15);
    ParseScientific(buf, r.ptr, out);
    out.n = 15;
    if (IncrementDigits(out.d, out.d + 15)) {
      out.d[0] = '1';
      out.n = 1;
      ++out.exp10;
    }
  }
  while (out.n > 1 && out.d[out.n - 1] == '0') --out.n;
}

}  // namespace

int ToInt(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool neg = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
  if (i == n) return 0;

  bool hex = false;
  if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
    hex = true;
    ++i;
  } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }

  if (hex) {
    // The 32-bit pattern is taken as it stands: eight digits may be negative.
    const std::size_t start = i;
    std::uint32_t v = 0;
    for (; i < n; ++i) {
      const int h = HexValue(s[i]);
      if (h < 0 || i - start == 8) return 0;
      v = (v << 4) | static_cast<std::uint32_t>(h);
    }
    if (i == start) return 0;
    if (neg) v = 0u - v;
    return static_cast<int>(v);
  }

  const std::size_t start = i;
  std::int64_t v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(s[i])) return 0;
    v = v * 10 + (s[i] - u'0');
    if (v > 2147483648LL) return 0;
  }
  if (i == start) return 0;
  if (neg) v = -v;
  if (v > 2147483647LL) return 0;
  return static_cast<int>(v);
}

std::u16string IntToText(int v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return Widen(buf, static_cast<std::size_t>(r.ptr - buf));
}

double ToFloat(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  if (i == n) return 0;
  bool neg = false;
  if (s[i] == u'+' || s[i] == u'-') neg = s[i++] == u'-';

  // Validate the whole form first; the digits then go to the library, whose
  // conversion is correctly rounded and independent of the C locale.
  const std::size_t body = i;
  std::size_t mantDigits = 0;
  int intDigits = 0;  // significant digits before the point
  int leadZeros = 0;  // zeros after the point before the first significant digit
  bool seenNonZero = false;
  bool point = false;
  for (; i < n; ++i) {
    const char16_t c = s[i];
    if (IsDigit(c)) {
      ++mantDigits;
      if (c != u'0') seenNonZero = true;
      if (!point && seenNonZero) ++intDigits;
      if (point && !seenNonZero) ++leadZeros;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i == body) return 0;  // a sign with nothing after it
  const std::size_t mantEnd = i;
  if (i < n) {
    if (s[i] != u'e' && s[i] != u'E') return 0;
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    const std::size_t expStart = i;
    while (i < n && IsDigit(s[i])) ++i;
    if (i == expStart || i != n) return 0;
  }
  if (mantDigits == 0) return neg ? -0.0 : 0.0;  // "." and ".e5" read as zero

  const std::size_t len = n - body;
  char small[64];
  std::string large;
  char* buf = small;
  if (len > sizeof small) {
    large.resize(len);
    buf = large.data();
  }
  for (std::size_t k = 0; k < len; ++k) buf[k] = static_cast<char>(s[body + k]);

  double v = 0;
  const auto r = std::from_chars(buf, buf + len, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow reads as 0 like any malformed text; underflow gives the
    // nearest double, which is then a zero of the text's sign.
    long long ex = 0;
    const std::size_t expAt = mantEnd - body;
    if (expAt < len) {
      const char* e = buf + expAt + 1;
      const bool eneg = *e == '-';
      if (*e == '+' || *e == '-') ++e;
      for (; e != buf + len && ex < 100000; ++e) ex = ex * 10 + (*e - '0');
      if (eneg) ex = -ex;
    }
    const long long magnitude = ex + (intDigits > 0 ? intDigits : -leadZeros);
    if (magnitude > 0) return 0;
    return neg ? -0.0 : 0.0;
  }
  if (r.ec != std::errc() || r.ptr != buf + len) return 0;
  return neg ? -v : v;
}

std::u16string FloatToText(double v) {
  if (std::isnan(v)) return u"NAN";
  if (std::isinf(v)) return v < 0 ? u"-INF" : u"INF";
  if (v == 0) return u"0";

  Digits15 dg;
  Round15(std::fabs(v), dg);

  char out[40];
  int k = 0;
  if (v < 0) out[k++] = '-';
  const int e = dg.exp10;
  if (e >= -4 && e < 15) {
    if (e < 0) {
      out[k++] = '0';
      out[k++] = '.';
      for (int z = -1; z > e; --z) out[k++] = '0';
      for (int j = 0; j < dg.n; ++j) out[k++] = dg.d[j];
    } else {
      for (int j = 0; j <= e; ++j) out[k++] = j < dg.n ? dg.d[j] : '0';
      if (dg.n > e + 1) {
        out[k++] = '.';
        for (int j = e + 1; j < dg.n; ++j) out[k++] = dg.d[j];
      }
    }
  } else {
    out[k++] = dg.d[0];
    if (dg.n > 1) {
      out[k++] = '.';
      for (int j = 1; j < dg.n; ++j) out[k++] = dg.d[j];
    }
    out[k++] = 'E';
    const auto r = std::to_chars(out + k, out + sizeof out, e);
    k = static_cast<int>(r.ptr - out);
  }
  return Widen(out, static_cast<std::size_t>(k));
}

std::u16string FormatFixed(double v, int decimals) {
  if (std::isnan(v)) return u"NAN";
  if (std::isinf(v)) return v < 0 ? u"-INF" : u"INF";
  const int d = decimals < 0 ? 0 : (decimals > 18 ? 18 : decimals);
  const double a = std::fabs(v);

  // Room for 309 integer digits, a carry, the point and 19 decimals.
  char buf[400];
  char* digits = buf + 1;
  char* end;
  if (a != 0 && IsExactTie(a, -(d + 1))) {
    // Exactly half-way: the library rounds to even, this rounds away from zero.
    end = std::to_chars(digits, buf + sizeof buf, a, std::chars_format::fixed, d + 1).ptr;
    --end;  // the 5
    if (end[-1] == '.') --end;
    if (IncrementDigits(digits, end)) *--digits = '1';
  } else {
    end = std::to_chars(digits, buf + sizeof buf, a, std::chars_format::fixed, d).ptr;
  }

  const char* point = digits;
  while (point != end && *point != '.') ++point;
  bool nonZero = false;
  for (const char* p = digits; p != end; ++p) nonZero |= (*p >= '1' && *p <= '9');

  const plat::NumberSeparators& sep = plat::RegionalSeparators();
  std::u16string out;
  out.reserve(static_cast<std::size_t>(end - digits) * 2 + 2);
  if (v < 0 && nonZero) out.push_back(u'-');
  const auto intLen = static_cast<int>(point - digits);
  for (int j = 0; j < intLen; ++j) {
    if (j > 0 && (intLen - j) % 3 == 0) out += sep.thousands;
    out.push_back(static_cast<char16_t>(digits[j]));
  }
  if (point != end) {
    out += sep.decimal;
    for (const char* p = point + 1; p != end; ++p) out.push_back(static_cast<char16_t>(*p));
  }
  return out;
}

int TextLength(std::u16string_view s) { return static_cast<int>(s.size()); }

std::u16string CharAt(std::u16string_view s, int i) {
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

int PosZero(std::u16string_view sub, std::u16string_view s) {
  if (sub.empty() || s.empty()) return -1;
  const std::size_t p = s.find(sub);
  return p == std::u16string_view::npos ? -1 : static_cast<int>(p);
}

std::u16string SubText(std::u16string_view s, int start) {
  if (start <= 0) return std::u16string(s);
  if (static_cast<std::size_t>(start) >= s.size()) return {};
  return std::u16string(s.substr(static_cast<std::size_t>(start)));
}

std::u16string SubTextN(std::u16string_view s, int start, int count) {
  if (count <= 0) return {};
  const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
  if (from >= s.size()) return {};
  return std::u16string(s.substr(from, static_cast<std::size_t>(count)));
}

std::u16string StripSpaces(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (const char16_t c : s) {
    if (c > u' ' && c != u'\u3000') out.push_back(c);
  }
  return out;
}

bool FileExistsSafe(const std::u16string& fn) {
  if (fn.empty()) return false;
  return plat::FileExists(fn);
}

bool DeleteFileSafe(const std::u16string& fn) {
  if (fn.empty()) return false;
  return plat::RemoveFile(fn);
}

bool EscapePressed() { return plat::EscapeKeyHeld(); }

int MakeRGB(int r, int g, int b) {
  // Wraps like the 32-bit arithmetic it stands for, without signed overflow.
  const std::uint32_t v = static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(g) * 256u +
                          static_cast<std::uint32_t>(b) * 65536u;
  return static_cast<int>(v);
}
