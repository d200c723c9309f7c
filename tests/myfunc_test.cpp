// Text and number helpers: the accepted number forms, exact rounding of the
// two formats, text access, file and keyboard probes, colour packing.
#include "helpers/MyFunc.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "platform/Codepage.h"
#include "platform/Keyboard.h"
#include "tests/TestSupport.h"

namespace {

std::string Narrow(const std::u16string& s) { return plat::Utf16ToUtf8(s); }
std::u16string Wide(const std::string& s) { return plat::Utf8ToUtf16(s); }

// The exact decimal expansion of |v| (printf prints every digit it is asked
// for exactly), as the digit string d1 d2 ... and the exponent of d1.
void ExactDigits(double v, std::string& digits, int& exp10) {
  static char buf[1200];
  std::snprintf(buf, sizeof buf, "%.800e", std::fabs(v));
  digits.clear();
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits.push_back(*p);
  }
  exp10 = std::atoi(p + 1);
}

// Adds one to a digit string; returns true when it grew by a leading 1.
bool AddOne(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Reference for the general format, built from the exact expansion: round to
// 15 digits with ties (and everything above them) away from zero. (Both
// references append piece by piece: GCC 12 at -O3 warns falsely about
// overlapping copies in "." + text.)
std::string ReferenceGeneral(double v) {
  if (v == 0) return "0";
  std::string d;
  int e = 0;
  ExactDigits(v, d, e);
  const bool up = d[15] >= '5';
  d.resize(15);
  if (up && AddOne(d)) {
    d.resize(15);
    ++e;
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  std::string out = v < 0 ? "-" : "";
  if (e >= -4 && e < 15) {
    if (e < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out += d;
    } else {
      while (static_cast<int>(d.size()) < e + 1) d.push_back('0');
      out += d.substr(0, static_cast<std::size_t>(e) + 1);
      if (static_cast<int>(d.size()) > e + 1) {
        out += '.';
        out += d.substr(static_cast<std::size_t>(e) + 1);
      }
    }
  } else {
    out += d.substr(0, 1);
    if (d.size() > 1) {
      out += '.';
      out += d.substr(1);
    }
    out += 'E';
    out += std::to_string(e);
  }
  return out;
}

// Reference for the fixed format under the C locale, from the exact expansion.
std::string ReferenceFixed(double v, int decimals) {
  static char buf[1500];
  std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
  std::string s(buf);
  const std::size_t point = s.find('.');
  std::string digits = s.substr(0, point) + s.substr(point + 1, static_cast<std::size_t>(decimals));
  const bool up = s[point + 1 + static_cast<std::size_t>(decimals)] >= '5';
  if (up) AddOne(digits);
  const std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
  std::string out = digits.substr(0, intLen);
  if (decimals > 0) {
    out += '.';
    out += digits.substr(intLen);
  }
  if (v < 0 && digits.find_first_not_of('0') != std::string::npos) out.insert(0, 1, '-');
  return out;
}

TEST(ToInt, AcceptsExactlyTheIntegerForms) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},
      {"   42", 42},
      {"42 ", 0},
      {"\t42", 0},  // only U+0020 counts as a blank
      {"+7", 7},
      {"-7", -7},
      {"-2147483648", INT_MIN},
      {"2147483647", INT_MAX},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"000000000000000000042", 42},
      {"012", 12},
      {"$1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"x1F", 31},
      {"X1F", 31},
      {"-$10", -16},
      {"$7FFFFFFF", INT_MAX},
      {"$80000000", INT_MIN},  // the 32-bit pattern, no range test
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$123456789", 0},  // nine hexadecimal digits
      {"$", 0},
      {"0x", 0},
      {"-$", 0},
      {"$1G", 0},
      {"0x 1", 0},
      {"1.0", 0},
      {"1e3", 0},
      {"-", 0},
      {"+", 0},
      {"+-1", 0},
      {" ", 0},
      {"", 0},
      {"\xEF\xBC\x91", 0},  // a full-width digit
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt(Wide(c.text)), c.value) << '"' << c.text << '"';
}

TEST(IntToText, PlainDecimal) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(42), u"42");
  EXPECT_EQ(IntToText(-1), u"-1");
  EXPECT_EQ(IntToText(INT_MAX), u"2147483647");
  EXPECT_EQ(IntToText(INT_MIN), u"-2147483648");
  EXPECT_EQ(IntToText(1234567), u"1234567");
}

TEST(ToFloat, AcceptsExactlyTheDecimalForms) {
  const double dmin = std::numeric_limits<double>::denorm_min();
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},
      {"-.5", -0.5},
      {"+.5e-1", 0.05},
      {"5.", 5},
      {".", 0},
      {"-.", 0},
      {".e5", 0},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"1e-3", 0.001},
      {"  2", 2},
      {"0.1", 0.1},
      {"123.456789012345678", 123.456789012345678},
      {"1E", 0},
      {"1e+", 0},
      {"e5", 0},
      {"1,5", 0},
      {"2 ", 0},
      {"\t2", 0},
      {"-", 0},
      {"+", 0},
      {"--1", 0},
      {"1.5.2", 0},
      {"INF", 0},
      {"inf", 0},
      {"nan", 0},
      {"0x10", 0},
      {"$10", 0},
      {"", 0},
      // correct rounding needs every digit: just above a tie rounds up
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993.000000000000000000000000000001", 9007199254740994.0},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1.7976931348623159e308", 0},  // overflow reads as 0
      {"1e400", 0},
      {"-1e400", 0},
      {"1e99999999999999999999", 0},
      {"1e-310", 1e-310},  // subnormal: the nearest double
      {"4.9406564584124654e-324", dmin},
      {"2.4703282292062328e-324", dmin},  // above half the smallest: rounds up
      {"2.4703282292062327e-324", 0},     // below it: rounds to zero
      {"1e-400", 0},
      {"0e99999", 0},
  };
  for (const auto& c : cases) {
    const double v = ToFloat(Wide(c.text));
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
  // Underflow keeps the sign of the text, like any other rounding to zero.
  EXPECT_TRUE(std::signbit(ToFloat(u"-1e-400")));
  EXPECT_FALSE(std::signbit(ToFloat(u"-1e400")));
}

TEST(ToFloat, LongTokensAndRoundTrip) {
  // Longer than any stack buffer a fast path might use.
  const std::string zeros(300, '0');
  EXPECT_EQ(ToFloat(Wide("0." + zeros + "1e301")), 1.0);
  EXPECT_EQ(ToFloat(Wide("1" + zeros + "e-300")), 1.0);
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    double v;
    const std::uint64_t bits = rng();
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    ASSERT_EQ(ToFloat(Wide(buf)), v) << buf;
  }
}

TEST(ToFloat, IgnoresTheGlobalLocale) {
#ifdef _WIN32
  GTEST_SKIP() << "per-thread C locales (uselocale) are POSIX only";
#else
  const locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
  if (comma == static_cast<locale_t>(0)) GTEST_SKIP() << "no locale with a decimal comma";
  const locale_t old = uselocale(comma);
  EXPECT_EQ(ToFloat(u"1.5"), 1.5);
  EXPECT_EQ(ToFloat(u"1,5"), 0);
  EXPECT_EQ(FloatToText(1.5), u"1.5");
  uselocale(old);
  freelocale(comma);
#endif
}

TEST(FloatToText, GeneralFormWithFifteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {0.1, "0.1"},
      {0.05, "0.05"},
      {0.0001, "0.0001"},
      {0.00009, "9E-5"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {0.00001, "1E-5"},
      {-2.5e-7, "-2.5E-7"},
      {123.456789012345678, "123.456789012346"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {0.1 + 0.7, "0.8"},
      {1e100, "1E100"},
      {-1e-100, "-1E-100"},
      {1234567.5, "1234567.5"},
      {-42, "-42"},
      // rounding carries into the next decade
      {9.999999999999999, "10"},
      {999999999999999.9, "1E15"},
      {0.00009999999999999999, "0.0001"},
      // exact ties at the 16th digit round away from zero, not to even
      {1000000000000005.0, "1.00000000000001E15"},
      {1000000000000025.0, "1.00000000000003E15"},
      {-1000000000000005.0, "-1.00000000000001E15"},
      {1.000030517578125, "1.00003051757813"},       // 1 + 2^-15
      {10000000000000050.0, "1.00000000000001E16"},  // 5 * 2^1 at the tie digit
      // just beside a tie: the exact value decides
      {1000000000000004.0, "1E15"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(FloatToText(c.value)), c.text) << "%.17g: " << c.value;
  }
}

TEST(FloatToText, MatchesExactRoundingOnRandomValues) {
  std::mt19937_64 rng(12345);
  auto check = [](double v) {
    ASSERT_EQ(Narrow(FloatToText(v)), ReferenceGeneral(v)) << "%.17g " << v;
  };
  for (int i = 0; i < 30000; ++i) {
    double v;
    const std::uint64_t bits = rng();
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) check(v);
  }
  // Subnormals, whose spacing is coarser than 15 digits.
  for (int i = 0; i < 5000; ++i) {
    double v;
    const std::uint64_t bits = rng() & 0x800FFFFFFFFFFFFFull;
    std::memcpy(&v, &bits, sizeof v);
    check(v);
  }
  // Coordinates as programs compute them: a few digits, then arithmetic.
  std::uniform_real_distribution<double> coord(-1e5, 1e5);
  for (int i = 0; i < 30000; ++i) check(coord(rng) / 7);
  // Exact ties: odd multiples of powers of two with 16 significant digits.
  std::uniform_int_distribution<std::int64_t> big(100000000000000, 900719925474099);
  for (int i = 0; i < 20000; ++i) {
    const double m = static_cast<double>(big(rng) * 10 + 5);
    check(m);
    check(std::ldexp(m, -(i % 60)));
  }
}

TEST(FormatFixed, RoundsHalfAwayFromZeroOnTheExactValue) {
  // The tests run under the C locale: "." and no thousands separator.
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 3, "0.000"},
      {1234.5, 3, "1234.500"},
      {1234567.875, 3, "1234567.875"},
      {-0.5, 3, "-0.500"},
      {1.0625, 3, "1.063"},  // an exact tie
      {-1.0625, 3, "-1.063"},
      {0.125, 2, "0.13"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {9.5, 0, "10"},
      {99.95, 1, "100.0"},    // 99.9500000000000028...
      {1.005, 2, "1.00"},     // 1.00499999999999989...: scaling by 100 would say 1.01
      {0.045, 2, "0.04"},     // 0.0449999999999999983...
      {-0.0004, 3, "0.000"},  // rounds to zero: no sign
      {-0.0, 3, "0.000"},
      {-0.0005, 3, "-0.001"},  // -0.000500000000000000010...
      {1e20, 2, "100000000000000000000.00"},
      {0.1, 18, "0.100000000000000006"},
      {0.1, 25, "0.100000000000000006"},  // at most 18 decimals
      {12.34, -1, "12"},
      {std::numeric_limits<double>::infinity(), 3, "INF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(FormatFixed(c.value, c.decimals)), c.text)
        << "%.17g " << c.value << " decimals " << c.decimals;
  }
  const std::string max = Narrow(FormatFixed(std::numeric_limits<double>::max(), 18));
  EXPECT_EQ(max.size(), 309u + 1 + 18);
  EXPECT_EQ(max.substr(0, 6), "179769");
}

TEST(FormatFixed, MatchesExactRoundingOnRandomValues) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> len(-1e7, 1e7);
  std::uniform_int_distribution<int> dec(0, 18);
  for (int i = 0; i < 20000; ++i) {
    const double v = len(rng);
    const int d = dec(rng);
    ASSERT_EQ(Narrow(FormatFixed(v, d)), ReferenceFixed(v, d)) << "%.17g " << v << " " << d;
  }
  // Exact ties at the first dropped digit.
  std::uniform_int_distribution<std::int64_t> odd(0, 1 << 20);
  for (int d = 0; d <= 18; ++d) {
    for (int i = 0; i < 200; ++i) {
      const double v = std::ldexp(static_cast<double>(2 * odd(rng) + 1), -(d + 1));
      ASSERT_EQ(Narrow(FormatFixed(v, d)), ReferenceFixed(v, d)) << "%.17g " << v << " " << d;
      ASSERT_EQ(Narrow(FormatFixed(-v, d)), ReferenceFixed(-v, d)) << "%.17g " << -v << " " << d;
    }
  }
}

// Separators come from the environment, read once per process: a child
// process under a locale with a thousands separator shows the grouping.
TEST(FormatFixed, GroupsThousandsUnderARegionalLocale) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows the separators are the user's regional settings, not LC_ALL";
#else
  const locale_t ja = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(0));
  if (ja == static_cast<locale_t>(0)) GTEST_SKIP() << "ja_JP.UTF-8 is not installed";
  freelocale(ja);
  const std::string script = std::string(CL_BINARY_DIR) + "/fixed_locale_script.txt";
  {
    std::ofstream f(script, std::ios::binary);
    f << "fn\tFormatFixed\t1234567.875\t3\n"
         "fn\tFormatFixed\t-1234.5\t1\n"
         "fn\tFormatFixed\t999.9996\t3\n"
         "fn\tFormatFixed\t123\t0\n"
         "fn\tFloatToText\t1234.5\n";
  }
  const std::string cmd =
      "LC_ALL=ja_JP.UTF-8 " + std::string(CL_BINARY_DIR) + "/exchange-script " + script;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  EXPECT_EQ(pclose(p), 0);
  std::remove(script.c_str());
  EXPECT_EQ(out, "1,234,567.875\n-1,234.5\n1,000.000\n123\n1234.5\n");
#endif
}

TEST(TextAccess, PositionsCountCodeUnits) {
  EXPECT_EQ(TextLength(u""), 0);
  EXPECT_EQ(TextLength(u"a\U0001F600b"), 4);  // a surrogate pair is two units
  EXPECT_EQ(CharAt(u"a\U0001F600b", 1), std::u16string(1, u'\xD83D'));
  EXPECT_EQ(CharAt(u"abc", 2), u"c");

  EXPECT_EQ(PosZero(u"lg", u"lgn 1"), 0);
  EXPECT_EQ(PosZero(u"n 1", u"lgn 1"), 2);
  EXPECT_EQ(PosZero(u"x", u"abc"), -1);
  EXPECT_EQ(PosZero(u"", u"abc"), -1);
  EXPECT_EQ(PosZero(u"a", u""), -1);
  EXPECT_EQ(PosZero(u"abcd", u"abc"), -1);
  EXPECT_EQ(PosZero(u"b", u"abcb"), 1);  // the first occurrence

  EXPECT_EQ(SubText(u"file=abc", 5), u"abc");
  EXPECT_EQ(SubText(u"abc", 0), u"abc");
  EXPECT_EQ(SubText(u"abc", -3), u"abc");
  EXPECT_EQ(SubText(u"abc", 3), u"");
  EXPECT_EQ(SubText(u"abc", 99), u"");

  EXPECT_EQ(SubTextN(u"abc", 1, 10), u"bc");
  EXPECT_EQ(SubTextN(u"abc", -1, 2), u"ab");  // the count is not reduced
  EXPECT_EQ(SubTextN(u"abc", 1, 0), u"");
  EXPECT_EQ(SubTextN(u"abc", 1, -5), u"");
  EXPECT_EQ(SubTextN(u"abc", 3, 1), u"");
  EXPECT_EQ(SubTextN(u"abc", 0, 3), u"abc");
}

TEST(StripSpaces, RemovesBlanksAndControlUnitsOnly) {
  EXPECT_EQ(StripSpaces(u" \u3000\t\r\n\x01\x1F  \u3000"), u"");
  EXPECT_EQ(StripSpaces(u" a\u3000Ｂ c\tｄ\x7F\u00A0"), u"aＢcｄ\x7F\u00A0");
  EXPECT_EQ(StripSpaces(u""), u"");
}

TEST(MakeRGB, PacksWithoutMasking) {
  EXPECT_EQ(MakeRGB(255, 0, 0), 255);
  EXPECT_EQ(MakeRGB(0, 0, 255), 16711680);
  EXPECT_EQ(MakeRGB(1, 2, 3), 197121);
  EXPECT_EQ(MakeRGB(0, 256, 0), 65536);  // overlaps blue: no masking
  EXPECT_EQ(MakeRGB(-1, 0, 0), -1);
  EXPECT_EQ(MakeRGB(0, 0, 32768), INT_MIN);  // wraps like 32-bit arithmetic
}

class FileProbes : public testdir::FolderTest {
 protected:
  std::u16string Path(const std::string& name) const { return Wide(dir_ + "/" + name); }
  void Touch(const std::string& name) const { testdir::WriteFile(dir_ + "/" + name, "x"); }
};

TEST_F(FileProbes, ExistsMeansAnExistingFile) {
  Touch("file.txt");
  ASSERT_TRUE(testdir::MakeFolder(dir_ + "/folder"));
  const bool links = testdir::MakeLink("file.txt", dir_ + "/link") &&
                     testdir::MakeLink("missing", dir_ + "/dangling");
#ifndef _WIN32
  ASSERT_TRUE(links);  // Windows may refuse links to a user without the privilege
#endif
  Touch("名前.txt");
  EXPECT_TRUE(FileExistsSafe(Path("file.txt")));
  EXPECT_TRUE(FileExistsSafe(Path("名前.txt")));
  if (links) {
    EXPECT_TRUE(FileExistsSafe(Path("link")));  // the link is followed
    EXPECT_FALSE(FileExistsSafe(Path("dangling")));
  }
  EXPECT_FALSE(FileExistsSafe(Path("folder")));
  EXPECT_FALSE(FileExistsSafe(Path("missing")));
  EXPECT_FALSE(FileExistsSafe(u""));
}

TEST_F(FileProbes, DeleteReportsEveryFailureAsFalse) {
  Touch("file.txt");
  ASSERT_TRUE(testdir::MakeFolder(dir_ + "/folder"));
  EXPECT_TRUE(DeleteFileSafe(Path("file.txt")));
  EXPECT_FALSE(FileExistsSafe(Path("file.txt")));
  EXPECT_FALSE(DeleteFileSafe(Path("file.txt")));
  EXPECT_FALSE(DeleteFileSafe(Path("no/such/folder/file.txt")));
  EXPECT_FALSE(DeleteFileSafe(Path("folder")));
  EXPECT_TRUE(testdir::IsFolder(dir_ + "/folder"));
  EXPECT_FALSE(DeleteFileSafe(u""));
}

#ifndef _WIN32
// A NUL inside a name would cut it short and name another file.
TEST_F(FileProbes, NameWithNulNamesNoFile) {
  Touch("file");
  const std::u16string cut = Path("file") + std::u16string(1, u'\0') + u"x";
  EXPECT_FALSE(FileExistsSafe(cut));
  EXPECT_FALSE(DeleteFileSafe(cut));
  EXPECT_TRUE(FileExistsSafe(Path("file")));
}
#endif

TEST(EscapePressed, ReleasedUnlessScripted) {
  EXPECT_FALSE(EscapePressed());
  plat::SetEscapeOverride(1);
  EXPECT_TRUE(EscapePressed());
  plat::SetEscapeOverride(0);
  EXPECT_FALSE(EscapePressed());
  plat::SetEscapeOverride(-1);
  EXPECT_FALSE(EscapePressed());
}

}  // namespace
