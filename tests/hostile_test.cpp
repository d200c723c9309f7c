// Hostile exchange and settings files: each row states what the program makes
// of the file, and after Cancel the files are byte for byte as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CenterlineCli.h"
#include "exchange/JwwGaibu.h"
#include "tests/TestSupport.h"

using support::CliRun;
using support::Crlf;
using support::FreshFolder;
using support::ReadBytes;
using support::RunCli;
using support::WriteBytes;
namespace fs = std::filesystem;

namespace {

// The files here reach 100 MB: built in large pieces.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string s = times ? piece : std::string();
  while (s.size() * 2 <= piece.size() * times) s += s;
  s += s.substr(0, piece.size() * times - s.size());
  return s;
}

// Bytes of every value, the same on every run.
std::string Garbage(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

std::string Utf16Le(const std::string& ascii) {
  std::string s = "\xFF\xFE";
  for (const char c : ascii) {
    s += c;
    s += '\0';
  }
  return s;
}

// Two parallel lines of length 100, 10 apart, indicated at their left ends.
const std::string kParallelPoints = "hp1 0 0\nhp2 0 10\n";
const std::string kParallel = "0 0 100 0\n0 10 100 10\n" + kParallelPoints;
// Their center line at a division distance of 25.
const std::string kParallelAnswer = Crlf(
    {"lg0", "ly0", "lc1", "lt1", "pl", "0 5 25 5", "25 5 50 5", "50 5 75 5", "75 5 100 5", "#"});

const char* const kNotMeasured =
    "message: 曲線の長さが計測されていません。キャンセルをして再選択して下さい。\n";

// The lines of `show` that name the given controls.
std::string Shown(const std::string& out, const std::vector<std::string>& names) {
  std::string s;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    for (const auto& n : names) {
      if (line.rfind(n + ": ", 0) == 0) s += line + "\n";
    }
  }
  return s;
}

std::string Lengths(const std::string& a, const std::string& b) {
  return "LabelB1: 長さ：" + a + " 実寸mm\nLabelC1: 長さ：" + b + " 実寸mm\n";
}

// What OK with both distances at 25 gives: the printed lines, and the
// exchange file after it (for a refused OK, the file as the host wrote it).
struct OkOutcome {
  bool accepted;
  std::string printed;
  std::string answer;
};

struct HostileExchange {
  const char* name;
  std::function<std::string()> bytes;
  std::string lengths;                        // the two length labels at start-up
  std::function<void(const TJGdata&)> check;  // the loaded object, or none
  OkOutcome ok;
};

OkOutcome Refused() { return {false, kNotMeasured, {}}; }
OkOutcome Accepted(const std::string& answer) { return {true, "", answer}; }

const HostileExchange kExchangeFiles[] = {
    {"empty file", [] { return std::string(); }, Lengths("0.000", "0.000"),
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.EntN, 0);
       EXPECT_FALSE(jg.MojiCode);
     },
     Refused()},
    {"binary garbage", [] { return Garbage(1 << 16); }, Lengths("0.000", "0.000"), nullptr,
     Refused()},
    {"UTF-16 with an odd byte count: the dangling byte is one unknown character",
     [] { return Utf16Le(kParallel) + "A"; }, Lengths("100.000", "100.000"),
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.EntLineN, 2);
       EXPECT_FALSE(jg.MojiCode);
     },
     Accepted(kParallelAnswer)},
    {"invalid UTF-8 reads as U+FFFD, the lines around it intact",
     [] {
       return "\xEF\xBB\xBF"
              "ch 0 0 1 1 \xC3\x28\xFF\xC0\xAF!\n" +
              kParallel;
     },
     Lengths("100.000", "100.000"),
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 1);
       EXPECT_EQ(jg.EntText[0].st.substr(0, 2), u"\uFFFD(");
       EXPECT_EQ(jg.EntText[0].st.back(), u'!');
       EXPECT_EQ(jg.EntLineN, 2);
       EXPECT_TRUE(jg.MojiCode);
     },
     // The answer goes back in UTF-8 like the file came.
     Accepted("\xEF\xBB\xBF" + kParallelAnswer)},
    {"CP932 lead bytes without their second byte do not swallow a line break",
     [] { return "ch 0 0 1 1 \x82\nch 0 0 1 1 \"\x82 x\x81\n" + kParallel; },
     Lengths("100.000", "100.000"),
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 2);
       EXPECT_EQ(jg.EntText[0].st, u"\uFFFD");
       EXPECT_EQ(jg.EntText[1].st, u"\uFFFD x\uFFFD");
       EXPECT_EQ(jg.EntLineN, 2);
     },
     Accepted(kParallelAnswer)},
    {"more than 400 tokens: the rest of the line is ignored",
     [] { return "lgn" + Repeat(" ab", 500) + "\n0 0 100 0" + Repeat(" 7", 500) + "\n"; },
     Lengths("0.000", "0.000"),
     [](const TJGdata& jg) {
       const std::string name = Repeat(" ab", 399);
       EXPECT_EQ(jg.LGrpName[0], std::u16string(name.begin(), name.end()));
       EXPECT_EQ(jg.EntN, 0);  // 400 tokens are no bare line
     },
     Refused()},
    {"hrgb with 1000 values fills its 356 slots",
     [] {
       std::string s = "hrgb";
       for (int k = 1; k <= 1000; ++k) s.append(" ").append(std::to_string(k));
       return s + "\n" + kParallel;
     },
     Lengths("100.000", "100.000"),
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.RGB[1], 1);
       EXPECT_EQ(jg.RGB[356], 356);
     },
     Accepted(kParallelAnswer)},
    {"hp numbers 0, 100, -1 and 2147483648 are no indicated points",
     [] { return "hp0 1 1\nhp100 2 2\nhp-1 3 3\nhp2147483648 4 4\n0 0 100 0\n"; },
     // Without indicated points neither curve is traced.
     Lengths("0.000", "0.000"),
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.IPointN, 0);
       for (const TJwwIndPoint& p : jg.IPoints) EXPECT_FALSE(p.flg);
     },
     Refused()},
    {"numbers 1e400, -0, 00001, 0x, \".\" and \"+\"",
     [] { return std::string("1e400 -0 00001 0x\nhn . + 1e400 00001\nhp1 0 0\n"); },
     Lengths("1.000", "0.000"),
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntLineN, 1);
       const TJwwEntLine& e = jg.EntLine[0];
       EXPECT_EQ(e.x1, 0.0);  // overflow reads as 0
       EXPECT_TRUE(e.y1 == 0.0 && std::signbit(e.y1));
       EXPECT_EQ(e.x2, 1.0);
       EXPECT_EQ(e.y2, 0.0);
       EXPECT_EQ(jg.AreaX1, 0.0);
       EXPECT_EQ(jg.AreaY1, 0.0);
       EXPECT_EQ(jg.AreaX2, 0.0);
       EXPECT_EQ(jg.AreaY2, 1.0);
     },
     Refused()},
    {"counts 2147483647 and -2147483648 in attribute lines",
     [] { return "lc-2147483648\nlt2147483647\nhhp2147483647\n" + kParallel; },
     Lengths("100.000", "100.000"),
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.CurCol, INT32_MIN);
       EXPECT_EQ(jg.CurLtp, INT32_MAX);
       EXPECT_EQ(jg.EntLine[0].att.IPNo, INT32_MAX);
     },
     Accepted(Crlf({"lg0", "ly0", "lc-2147483648", "lt2147483647", "pl", "0 5 25 5", "25 5 50 5",
                    "50 5 75 5", "75 5 100 5", "#"}))},
    {"an arc of flattening 0 stays out of the table",
     [] { return "ci 0 5 5 0 180 0 0\n0 0 100 0\n0 10 100 10\nhp1 5 5\nhp2 0 10\n"; },
     // Point 1 lies as near to both lines' starts; it is snapped onto the first.
     Lengths("95.000", "100.000"), [](const TJGdata& jg) { EXPECT_EQ(jg.EntArcN, 1); },
     Accepted(Crlf({"lg0", "ly0", "lc1", "lt1", "pl", "2.5 5 27.5 5", "27.5 5 52.5 5",
                    "52.5 5 77.5 5", "77.5 5 100 5", "#"}))},
    {"an arc of negative flattening is walked the wrong way round, within bounds",
     [] { return "ci 0 0 10 0 90 -1 0\n0 20 100 20\nhp1 10 0\nhp2 0 20\n"; },
     Lengths("226178.963", "100.000"), nullptr, OkOutcome{false, "", "(not pressed)"}},
    {"an arc of flattening 1e300 is too long to measure",
     [] { return std::string("ci 0 0 1 0 90 1e300 0\n0 20 100 20\nhp1 1 0\nhp2 0 20\n"); },
     Lengths("0.000", "100.000"), nullptr, Refused()},
    {"radius 0 makes a closed arc, left out", [] { return "ci 0 0 0 0 90 1 0\n" + kParallel; },
     Lengths("100.000", "100.000"), nullptr, Accepted(kParallelAnswer)},
    {"a negative radius measures negative, so OK is refused",
     [] { return "ci 0 0 -10 0 90 1 0\n0 20 100 20\nhp1 -10 0\nhp2 0 20\n"; },
     Lengths("-47.124", "100.000"), nullptr, Refused()},
    {"a line cancelled by an arc of negative radius: the run ends all the same",
     [] {
       return ReadBytes(fs::path(CL_TEST_DATA) / "hostile" / "negative_radius_cancels_line.txt");
     },
     // Curve 1 measures about 1e-9; its list is full after 13 points, and the
     // 1570 units of the line are not walked 1e-9 at a time.
     Lengths("0.000", "100.000"), nullptr,
     Accepted(Crlf(
         {"lg0", "ly0", "lc1", "lt1", "pl", "-1285.39816339795 25 -1272.89816339745 25",
          "-1272.89816339745 25 -1260.39816339694 25", "-1260.39816339694 25 -1247.89816339644 25",
          "-1247.89816339644 25 -1235.39816339593 25", "-1235.39816339593 25 50 -475", "#"}))},
    {"distances beyond the double range measure nothing",
     [] { return std::string("0 0 1.7e308 1.7e308\n-1e308 10 1e308 10\nhp1 0 0\nhp2 0 10\n"); },
     Lengths("0.000", "0.000"), nullptr, Refused()},
    {"coordinates near 1e308: the center line stays finite",
     [] { return ReadBytes(fs::path(CL_TEST_DATA) / "hostile" / "far_out_parallel.txt"); },
     Lengths("100.000", "100.000"), nullptr,
     Accepted(Crlf({"lg0", "ly0", "lc1", "lt1", "pl", "1.45E308 0 1.45E308 25",
                    "1.45E308 25 1.45E308 50", "1.45E308 50 1.45E308 75",
                    "1.45E308 75 1.45E308 100", "#"}))},
};

// Files that take the reader through 100 MB: only start-up and Cancel.
const HostileExchange kHugeExchangeFiles[] = {
    {"one line of 100 MB",
     [] {
       return "0 0" + std::string(100'000'000, ' ') + "100 0\n0 10 100 10\n" + kParallelPoints;
     },
     Lengths("100.000", "100.000"), nullptr, OkOutcome{false, "", "(not pressed)"}},
    {"10,000,000 short lines", [] { return Repeat("pl\n", 10'000'000) + kParallel; },
     Lengths("100.000", "100.000"), nullptr, OkOutcome{false, "", "(not pressed)"}},
};

// Shapes that once made every chain step walk past the ends already walked:
// start-up and Cancel at full size. A chain takes every copy of its colour:
// n copies of a unit diagonal measure n * sqrt(2).
const HostileExchange kPileUps[] = {
    {"1,000,000 copies of one line",
     [] { return Repeat("0 0 1 1\n", 1'000'000) + "hp1 0 0\nhp2 1 1\n"; },
     Lengths("1414213.562", "0.000"), nullptr, OkOutcome{false, "", "(not pressed)"}},
    {"1,000,000 copies of one line alternating two colours",
     [] { return Repeat("lc1\n0 0 1 1\nlc2\n0 0 1 1\n", 500'000) + "hp1 0 0\nhp2 1 1\n"; },
     Lengths("707106.781", "707106.781"), nullptr, OkOutcome{false, "", "(not pressed)"}},
    {"200,000 copies of one line in 100 colours: curve 2 takes colour 2",
     [] {
       std::string s;
       for (int c = 1; c <= 100; ++c) s += "lc" + std::to_string(c) + "\n0 0 1 1\n";
       return Repeat(s, 2'000) + "hp1 0 0\nhp2 1 1\n";
     },
     Lengths("2828.427", "2828.427"), nullptr, OkOutcome{false, "", "(not pressed)"}},
    {"arcs with NaN ends among 200,000 copies of two lines",
     [] {
       // A flattening of 10 on a radius of 1e308 puts the arc's end at
       // infinity; turning it by 0 degrees makes it NaN.
       return Repeat("0 0 1 1\nci 0 0 1e308 0 90 10 0\n0 10 1 11\n", 100'000) +
              "hp1 0 0\nhp2 0 10\n";
     },
     Lengths("141421.356", "141421.356"), nullptr, OkOutcome{false, "", "(not pressed)"}},
};

// Two parallel chains of 100,000 unit segments beyond 2^40, in shuffled
// order and directions: the center line runs 5 units between them in steps
// of 25.
std::string FarChains() {
  constexpr std::int64_t kFrom = std::int64_t{1} << 40, kN = 100'000;
  std::string s;
  for (const int y : {0, 10}) {
    for (std::int64_t i = 0; i < kN; ++i) {
      const std::int64_t k = i * 7919 % kN;
      std::string a = std::to_string(kFrom + k) + " " + std::to_string(y);
      std::string b = std::to_string(kFrom + k + 1) + " " + std::to_string(y);
      if (k % 2) std::swap(a, b);
      s += a + " " + b + "\n";
    }
  }
  return s + "hp1 " + std::to_string(kFrom) + " 0\nhp2 " + std::to_string(kFrom) + " 10\n";
}

std::string FarCenterLine() {
  constexpr std::int64_t kFrom = std::int64_t{1} << 40;
  std::vector<std::string> lines = {"lg0", "ly0", "lc1", "lt1", "pl"};
  for (std::int64_t x = kFrom; x < kFrom + 100'000; x += 25) {
    lines.push_back(std::to_string(x) + " 5 " + std::to_string(x + 25) + " 5");
  }
  lines.push_back("#");
  return Crlf(lines);
}

const HostileExchange kFarChain = {"a chain of 100,000 segments beyond 2^40", FarChains,
                                   Lengths("100000.000", "100000.000"), nullptr,
                                   Accepted(FarCenterLine())};

// Two crowds of 100,000 distinct ends each, within 1e-11 of each other
// (steps of 1e-16 from 0.001, where doubles lie 2.2e-19 apart), as the
// bottoms and tops of unit lines in shuffled order: each curve takes every
// line of its crowd.
std::string Crowds() {
  constexpr int kN = 100'000;
  std::string s;
  for (const int y : {0, 10}) {
    for (int i = 0; i < kN; ++i) {
      char x[40];
      std::snprintf(x, sizeof x, "0.001%013d", i * 7919 % kN);
      s += std::string(x) + " " + std::to_string(y) + " " + x + " " + std::to_string(y + 1) + "\n";
    }
  }
  return s + "hp1 0.001 0\nhp2 0.001 10\n";
}

const HostileExchange kCrowds = {"two crowds of 100,000 distinct ends within 1e-11", Crowds,
                                 Lengths("100000.000", "100000.000"), nullptr,
                                 OkOutcome{false, "", "(not pressed)"}};

bool Pressed(const OkOutcome& ok) { return ok.answer != "(not pressed)"; }

void Expect(const HostileExchange& c) {
  SCOPED_TRACE(c.name);
  const fs::path dir = FreshFolder();
  const fs::path file = dir / "JWC_TEMP.TXT";
  const std::string bytes = c.bytes();
  WriteBytes(file, bytes);
  if (c.check) {
    TJGdata jg;
    jg.OpenTempFile(file.u16string());
    c.check(jg);
  }
  // Start-up, then Cancel: nothing is written.
  const CliRun shown = RunCli(dir, {"show", "cancel"});
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(Shown(shown.out, {"LabelB1", "LabelC1"}), c.lengths);
  EXPECT_TRUE(ReadBytes(file) == bytes) << "the host's file changed";
  EXPECT_FALSE(fs::exists(dir / "centerline-cli.dat"));
  if (!Pressed(c.ok)) return;
  const CliRun ok = RunCli(dir, {"edit1=25", "edit2=25", "ok", "close"});
  EXPECT_EQ(ok.status, c.ok.accepted ? 0 : 1);
  EXPECT_EQ(ok.out, c.ok.printed);
  EXPECT_TRUE(ReadBytes(file) == (c.ok.accepted ? c.ok.answer : bytes))
      << ReadBytes(file).substr(0, 300);
}

TEST(HostileFiles, ExchangeFiles) {
  for (const HostileExchange& c : kExchangeFiles) Expect(c);
}

TEST(HostileFiles, HugeExchangeFiles) {
  for (const HostileExchange& c : kHugeExchangeFiles) Expect(c);
}

TEST(HostileFiles, PileUpsOfCoincidentEnds) {
  for (const HostileExchange& c : kPileUps) Expect(c);
  Expect(kFarChain);
  Expect(kCrowds);
}

// ------------------------------------------------------------ settings files

struct HostileSettings {
  const char* name;
  std::function<void(const fs::path&)> make;  // puts the settings in place
  std::string shown;                          // the boxes at start-up
  std::string okPrinted;                      // OK with the boxes as filled
};

std::string Boxes(const std::string& e1, const std::string& e2, const std::string& e3,
                  const std::string& e4, bool countA, bool countB) {
  return "Edit1: " + e1 + "\nEdit2: " + e2 + "\nEdit3: " + e3 + "\nEdit4: " + e4 +
         "\nRadioButton1: " + (countA ? "0" : "1") + "\nRadioButton2: " + (countA ? "1" : "0") +
         "\nRadioButton3: " + (countB ? "0" : "1") + "\nRadioButton4: " + (countB ? "1" : "0") +
         "\n";
}

const char* const kDistA = "message: 第１曲線の分割距離を入力して下さい\nfocus: Edit1\n";

const HostileSettings kSettingsFiles[] = {
    {"a folder in the settings file's place gives the defaults",
     [](const fs::path& p) { fs::create_directory(p); }, Boxes("100", "100", "32", "32", 0, 0), ""},
    {"binary garbage reads as zeros", [](const fs::path& p) { WriteBytes(p, Garbage(4096)); },
     Boxes("0", "0", "0", "0", 0, 0), kDistA},
    {"10 MB: eight lines are read, the rest ignored",
     [](const fs::path& p) {
       WriteBytes(
           p, "1\r\n2\r\n30\r\n40\r\n0\r\n1\r\n7\r\n8\r\n" + Repeat("123456789\r\n", 1'000'000));
     },
     Boxes("30", "40", "7", "8", 0, 1), ""},
    {"lines of 10^6 digits read as zeros",
     [](const fs::path& p) {
       WriteBytes(p, Repeat(std::string(1'000'000, '9') + "\r\n", 4) + "0." +
                         std::string(1'000'000, '0') + "1\r\n");
     },
     Boxes("0", "0", "32", "32", 0, 0), kDistA},
    {"a distance of 1e-300", [](const fs::path& p) { WriteBytes(p, "50\r\n50\r\n1e-300\r\n"); },
     Boxes("1E-300", "100", "32", "32", 0, 0), kDistA},
    {"counts 2147483647 and -2147483648",
     [](const fs::path& p) {
       WriteBytes(p, "50\r\n50\r\n100\r\n100\r\n1\r\n-1\r\n2147483647\r\n-2147483648\r\n");
     },
     Boxes("100", "100", "2147483647", "-2147483648", 1, 1),
     "message: 第１曲線の分割数を入力して下さい\nfocus: Edit3\n"},
};

std::string Snapshot(const fs::path& p) {
  return fs::is_directory(p) ? std::string("(folder)") : ReadBytes(p);
}

TEST(HostileFiles, SettingsFiles) {
  for (const HostileSettings& c : kSettingsFiles) {
    SCOPED_TRACE(c.name);
    const fs::path dir = FreshFolder();
    const fs::path exchange = dir / "JWC_TEMP.TXT";
    const fs::path settings = dir / "centerline-cli.dat";
    WriteBytes(exchange, kParallel);
    c.make(settings);
    const std::string before = Snapshot(settings);

    const CliRun shown = RunCli(dir, {"show", "cancel"});
    EXPECT_EQ(Shown(shown.out, {"Edit1", "Edit2", "Edit3", "Edit4", "RadioButton1", "RadioButton2",
                                "RadioButton3", "RadioButton4"}),
              c.shown);
    EXPECT_EQ(ReadBytes(exchange), kParallel);
    EXPECT_TRUE(Snapshot(settings) == before) << "the settings file changed";

    const CliRun ok = RunCli(dir, {"ok", "close"});
    EXPECT_EQ(ok.out, c.okPrinted);
    if (ok.status == 0) {
      EXPECT_NE(ReadBytes(exchange), kParallel);
    } else {
      EXPECT_EQ(ReadBytes(exchange), kParallel);
      EXPECT_TRUE(Snapshot(settings) == before) << "the settings file changed";
    }
  }
}

// A settings file that is a folder cannot be replaced; the exchange file is
// answered all the same.
TEST(HostileFiles, SettingsFolderStaysAFolderAfterOk) {
  const fs::path dir = FreshFolder();
  WriteBytes(dir / "JWC_TEMP.TXT", kParallel);
  fs::create_directory(dir / "centerline-cli.dat");
  const CliRun ok = RunCli(dir, {"edit1=25", "edit2=25", "ok"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ReadBytes(dir / "JWC_TEMP.TXT"), kParallelAnswer);
  EXPECT_TRUE(fs::is_directory(dir / "centerline-cli.dat"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

}  // namespace
