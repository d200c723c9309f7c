// The reader takes plain decimals without ToFloat, and lines that begin with
// a number straight to the bare-line row: both must read every line exactly
// as the general path does.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"
#include "tests/JwwAccess.h"
#include "tests/TestSupport.h"

namespace {

using support::Bits;

// A number as a host might write it, or something close to one.
std::u16string RandomNumber(std::mt19937_64& rng) {
  static const char16_t* const kOdd[] = {u"0",
                                         u"-0",
                                         u".5",
                                         u"-.5",
                                         u"1.",
                                         u"+7",
                                         u".",
                                         u"-",
                                         u"+",
                                         u"1e5",
                                         u"1.5E-3",
                                         u"1.2.3",
                                         u"12a",
                                         u"0x10",
                                         u"--1",
                                         u"1-",
                                         u"00.10",
                                         u"9007199254740992",
                                         u"9007199254740993",
                                         u"900719925474099.5",
                                         u"0.1000000000000000000000000001",
                                         u"1.0000000000000000000001",
                                         u"123456789012345678901234"};
  if (rng() % 5 == 0) return kOdd[rng() % std::size(kOdd)];
  std::u16string s;
  if (rng() % 3 == 0) s += u'-';
  const int digits = 1 + static_cast<int>(rng() % 19);
  const int point = static_cast<int>(rng() % (digits + 2)) - 1;  // -1: none
  for (int i = 0; i < digits; ++i) {
    if (i == point) s += u'.';
    s += static_cast<char16_t>(u'0' + rng() % 10);
  }
  if (point == digits) s += u'.';
  return s;
}

TEST(ReaderNumbers, BareLinesReadAsToFloatReads) {
  std::mt19937_64 rng(5);
  for (int i = 0; i < 20000; ++i) {
    std::u16string t[4];
    for (std::u16string& s : t) s = RandomNumber(rng);
    TJGdata jg;
    TJGdataAccess::Parse(jg, t[0] + u" " + t[1] + u"  " + t[2] + u"\t" + t[3]);
    ASSERT_EQ(jg.EntLineN, 1) << i;
    const TJwwEntLine& e = jg.EntLine[0];
    const double got[] = {e.x1, e.y1, e.x2, e.y2};
    for (int k = 0; k < 4; ++k) {
      ASSERT_EQ(Bits(got[k]), Bits(ToFloat(t[k])))
          << "token \"" << std::string(t[k].begin(), t[k].end()) << '"';
    }
  }
}

// A number of the host's usual shape: up to eight digits either side of an
// optional point ("-", "." and "-." among them; never empty).
std::u16string ShortNumber(std::mt19937_64& rng) {
  std::u16string s = rng() % 3 == 0 ? u"-" : u"";
  for (int k = static_cast<int>(rng() % 9); k > 0; --k) {
    s += static_cast<char16_t>(u'0' + rng() % 10);
  }
  if (rng() % 4 != 0) {
    s += u'.';
    for (int k = static_cast<int>(rng() % 9); k > 0; --k) {
      s += static_cast<char16_t>(u'0' + rng() % 10);
    }
  }
  return s.empty() ? u"0" : s;
}

// A line of three to five numbers as the host writes them and with other
// spacing: spaces and tabs before, between and after the numbers, digit runs
// of every length up to and beyond eight either side of the point, units
// beyond ASCII. It stores a line when it has four tokens (separators at the
// end add an empty one), each number as ToFloat reads its token.
struct NumberLine {
  std::u16string text;
  std::u16string t[5];
  int tokens = 0;
};

NumberLine RandomNumberLine(std::mt19937_64& rng) {
  static const char16_t* const kEdges[] = {u"1234567",          u"12345678",  u"-9999999.9999999",
                                           u"9999999.99999999", u"0.0000001", u"-.00000001",
                                           u"12345678.5",       u"7.",        u"00000000000",
                                           u"1\u0131",          u"\uFF11",    u"2\u00A0"};
  static const char16_t* const kSeparators[] = {u" ", u"\t", u"  ", u" \t", u"\t\t "};
  NumberLine l;
  const int count = 3 + static_cast<int>(rng() % 3);
  for (int k = 0; k < count; ++k) {
    const auto pick = rng() % 4;
    l.t[k] = pick == 0   ? std::u16string(kEdges[rng() % std::size(kEdges)])
             : pick == 1 ? RandomNumber(rng)
                         : ShortNumber(rng);
  }
  const bool lead = rng() % 8 == 0, trail = rng() % 8 == 0;
  if (lead) l.text = kSeparators[rng() % std::size(kSeparators)];
  for (int k = 0; k < count; ++k) {
    if (k > 0) l.text += kSeparators[rng() % std::size(kSeparators)];
    l.text += l.t[k];
  }
  if (trail) l.text += kSeparators[rng() % std::size(kSeparators)];
  l.tokens = count + (trail ? 1 : 0);
  return l;
}

::testing::AssertionResult ReadAsTokens(const TJwwEntLine& e, const NumberLine& l) {
  const double got[] = {e.x1, e.y1, e.x2, e.y2};
  for (int k = 0; k < 4; ++k) {
    if (Bits(got[k]) != Bits(ToFloat(l.t[k]))) {
      return ::testing::AssertionFailure()
             << "number " << k << " of \"" << std::string(l.text.begin(), l.text.end()) << '"';
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ReaderNumbers, BareLinesOfAnySpacingReadAsTheirTokens) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 40000; ++i) {
    const NumberLine l = RandomNumberLine(rng);
    TJGdata jg;
    TJGdataAccess::Parse(jg, l.text);
    ASSERT_EQ(jg.EntLineN, l.tokens == 4 ? 1 : 0) << std::string(l.text.begin(), l.text.end());
    if (l.tokens == 4) {
      ASSERT_TRUE(ReadAsTokens(jg.EntLine[0], l));
    }
  }
}

// The same lines loaded from a file, where ASCII lines are read from the
// undecoded bytes (with the bytes after them), in the code page and in
// UTF-8, with every kind of break and without one at the end.
TEST(ReaderNumbers, BareLinesLoadedFromBytesReadAsTheirTokens) {
  static const char* const kBreaks[] = {"\r\n", "\n", "\r"};
  std::mt19937_64 rng(12);
  for (int round = 0; round < 40; ++round) {
    const bool utf8 = round % 2 == 0;
    std::string bytes = utf8 ? "\xEF\xBB\xBF" : "";
    std::vector<NumberLine> stored;
    for (int i = 0; i < 1000; ++i) {
      NumberLine l = RandomNumberLine(rng);
      if (!utf8) {  // the code page holds none of the units beyond ASCII
        for (char16_t& c : l.text) c = c < 0x80 ? c : u'x';
        for (std::u16string& t : l.t) {
          for (char16_t& c : t) c = c < 0x80 ? c : u'x';
        }
      }
      if (i > 0) bytes += kBreaks[rng() % std::size(kBreaks)];
      bytes += plat::Utf16ToUtf8(l.text);
      if (l.tokens == 4) stored.push_back(l);
    }
    if (round % 4 < 2) bytes += kBreaks[rng() % std::size(kBreaks)];
    TJGdata jg;
    jg.LoadFromBytes(bytes);
    ASSERT_EQ(jg.EntLineN, static_cast<int>(stored.size())) << round;
    for (std::size_t i = 0; i < stored.size(); ++i) {
      ASSERT_TRUE(ReadAsTokens(jg.EntLine[i], stored[i])) << round;
    }
  }
}

// Lines whose first token is a number: only four tokens store a line; any
// other count stores nothing, and a word after the number changes nothing.
// A number holding "file=" is the line's only token and still names the
// drawing file.
TEST(ReaderNumbers, NumberFirstLinesAreBareLinesOrNothing) {
  const struct {
    std::u16string_view line;
    int lines;
    std::u16string_view file;
  } cases[] = {
      {u"1 2 3 4", 1, u""},
      {u"-1 .2 3 4", 1, u""},
      {u"1 2 3", 0, u""},
      {u"1 2 3 4 5", 0, u""},
      {u"1 lc3 3 4", 1, u""},
      {u"0 hp1 3 4", 1, u""},
      {u"1 2 3 \"4", 1, u""},
      {u"1 2 \"3 4", 0, u""},
      {u"1 2 3 4 ", 0, u""},
      {u"7", 0, u""},
      {u"5file=x 1 2 3", 0, u"=x 1 2 3"},
  };
  for (const auto& c : cases) {
    TJGdata jg;
    TJGdataAccess::Parse(jg, c.line);
    const std::string what(c.line.begin(), c.line.end());
    EXPECT_EQ(jg.EntLineN, c.lines) << what;
    EXPECT_EQ(jg.EntN, c.lines) << what;
    EXPECT_FALSE(jg.IPoints[1].flg) << what;
    EXPECT_EQ(jg.ZumenFile, c.file) << what;
  }
}

}  // namespace
