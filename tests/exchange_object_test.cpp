// The exchange object: initial state, order table, number mappings, display
// colours, and loading and saving the exchange file in each encoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "exchange/JwwGaibu.h"
#include "tests/JwwAccess.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

using support::ReadBytes;

void Send(TJGdata& jg, std::initializer_list<std::u16string_view> lines) {
  for (std::u16string_view s : lines) {
    ++jg.t_MemN;
    if (jg.t_Mem.size() < static_cast<std::size_t>(jg.t_MemN)) jg.t_Mem.resize(jg.t_MemN + 999);
    jg.t_Mem[jg.t_MemN - 1] = s;
  }
}

TEST(ExchangeObject, StartsWithInitialValues) {
  TJGdata jg;
  ASSERT_EQ(jg.IPoints.size(), 100u);
  for (const TJwwIndPoint& p : jg.IPoints) {
    EXPECT_FALSE(p.flg);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.sta, 0);
  }
  ASSERT_EQ(jg.LayName.size(), 256u);
  for (const auto& n : jg.LayName) EXPECT_TRUE(n.empty());
  EXPECT_EQ(jg.LayStat.size(), 256u);
  EXPECT_EQ(jg.LGrpName.size(), 16u);
  EXPECT_EQ(jg.LGrpStat.size(), 16u);
  EXPECT_EQ(jg.ZumenXsize, 1189.0);
  EXPECT_EQ(jg.ZumenYsize, 841.0);
  EXPECT_EQ(jg.w_Font, u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>");
  EXPECT_EQ(jg.w_Font.size(), 9u);
  EXPECT_TRUE(jg.CurFont.empty());
  for (double s : jg.LGrpScale) EXPECT_EQ(s, 1.0);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(jg.Mojisyu[k].w, 3.0);
    EXPECT_EQ(jg.Mojisyu[k].h, 3.0);
    EXPECT_EQ(jg.Mojisyu[k].d, 0.0);
    EXPECT_EQ(jg.Mojisyu[k].c, 2);
  }
  EXPECT_TRUE(jg.w_FlgLGrp && jg.w_FlgLay && jg.w_FlgCol && jg.w_FlgLtp && jg.w_FlgWid &&
              jg.w_FlgMjs && jg.w_FlgMbs && jg.w_FlgFont && jg.w_FlgPCol && jg.w_FlgSCol);
  EXPECT_EQ(jg.w_Col, 1);
  EXPECT_EQ(jg.w_Ltp, 1);
  EXPECT_EQ(jg.w_Mjs, 1);
  EXPECT_EQ(jg.w_MjsW, 2.0);
  EXPECT_EQ(jg.w_MjsC, 1);
  EXPECT_EQ(jg.w_PtCol, 1);
  EXPECT_EQ(jg.CurCol, 1);
  EXPECT_EQ(jg.CurMjsH, 2.0);
  const TJwwEntLine& s = jg.EntSunLine;
  EXPECT_EQ(s.att.Col, 1);
  EXPECT_EQ(s.att.Ltp, 1);
  EXPECT_EQ(s.att.Wid, 0);
  EXPECT_EQ(s.x1, 0.0);
  EXPECT_EQ(s.x2, 1.0);
  EXPECT_EQ(s.y2, 0.0);
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_TRUE(jg.EntNo.empty());
  EXPECT_TRUE(jg.EntLine.empty());
  EXPECT_EQ(jg.t_MemN, 0);
}

TEST(ExchangeObject, DataInitResetsAllButRgb) {
  TJGdata jg;
  support::LoadText(jg, u"hrgb 1 2 3 4 5 6 7 8\nlc5\nhp1 1 2\n0 0 1 1\nbz");
  Send(jg, {u"x"});
  jg.DataInit();
  EXPECT_EQ(jg.RGB[8], 8);
  EXPECT_EQ(jg.CurCol, 1);
  EXPECT_TRUE(jg.w_FlgCol);
  EXPECT_FALSE(jg.IPoints[1].flg);
  EXPECT_EQ(jg.IPointN, 0);
  EXPECT_FALSE(jg.Zusun);
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_EQ(jg.EntLineN, 0);
  EXPECT_TRUE(jg.EntLine.empty());
  EXPECT_TRUE(jg.EntNo.empty());
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
}

TEST(ExchangeObject, OrderTableGrowsInSteps) {
  TJGdata jg;
  jg.SetEntNo(7, 3);
  EXPECT_EQ(jg.EntN, 1);
  ASSERT_EQ(jg.EntNo.size(), 1000u);
  EXPECT_EQ(jg.EntNo[0].yn, 7);
  EXPECT_EQ(jg.EntNo[0].no, 3);
  for (int i = 1; i < 1000; ++i) jg.SetEntNo(1, i);
  EXPECT_EQ(jg.EntNo.size(), 1000u);
  jg.SetEntNo(2, 99);
  EXPECT_EQ(jg.EntNo.size(), 2000u);
  EXPECT_EQ(jg.EntNo[1000].yn, 2);
  EXPECT_EQ(jg.EntNo[0].yn, 7);
}

TEST(ExchangeObject, EntityTakesTheSevenAttributes) {
  TJGdata jg;
  support::LoadText(jg, u"hhp9\nlg4\nlyc\nlc6\nlt7\nlw8\nz5");
  TJwwEntAttr at;
  jg.SetEntAttr(at);
  EXPECT_EQ(at.IPNo, 9);
  EXPECT_EQ(at.LGrp, 4);
  EXPECT_EQ(at.Lay, 12);
  EXPECT_EQ(at.Col, 6);
  EXPECT_EQ(at.Ltp, 7);
  EXPECT_EQ(at.Wid, 8);
  EXPECT_EQ(at.Attr, 16);
  TJwwEntAttr copy;
  TJGdata::CopyEntAttr(copy, at);
  EXPECT_EQ(copy.IPNo, 9);
  EXPECT_EQ(copy.Lay, 12);
  EXPECT_EQ(copy.Attr, 16);
}

// DataFree releases the tables but keeps the counts; what follows must
// neither write past an array nor lose the count.
TEST(ExchangeObject, StoreAfterDataFree) {
  TJGdata jg;
  support::LoadText(jg, u"0 0 1 1\n0 0 2 2");
  jg.DataFree();
  support::LoadText(jg, u"hp1 5 5\nlg1 3\nly2 4\nlgnA\nlynB\n0 0 3 3");
  jg.A_Circle(0, 0, 1);
  EXPECT_EQ(jg.EntLineN, 3);
  EXPECT_EQ(jg.EntLine.size(), 1000u);
  EXPECT_EQ(jg.EntLine[2].x2, 3.0);
  EXPECT_EQ(jg.EntN, 4);
  EXPECT_EQ(jg.EntNo[3].yn, kEntCirc);
}

TEST(ExchangeObject, NumberMappings) {
  TJGdata jg;
  support::LoadText(jg, u"lc5\nlt4");
  const int col[][2] = {
      {0, 5}, {-2, 5}, {1, 1}, {9, 9}, {10, 101}, {16, 107}, {2147483647, -2147483558}};
  for (const auto& c : col) EXPECT_EQ(TJGdataAccess::ColNo(jg, c[0]), c[1]) << c[0];
  const int ltp[][2] = {
      {-1, 4}, {0, 4}, {9, 9}, {10, 11}, {18, 19}, {19, 31}, {2147483647, -2147483637}};
  for (const auto& c : ltp) EXPECT_EQ(TJGdataAccess::LtpNo(jg, c[0]), c[1]) << c[0];
}

TEST(ExchangeObject, DisplayColours) {
  const int cases[][2] = {
      {1, 0xC0C000},   {2, 0},          {3, 0x00C000},   {4, 0x00C0C0},   {5, 0xC000C0},
      {6, 0xFF0000},   {7, 0x808000},   {8, 0x8000FF},   {9, 0xFF80FF},   {101, 0},
      {102, 255},      {103, 0x00FF00}, {104, 0xFF0000}, {105, 0x00FFFF}, {106, 0xFF00FF},
      {107, 0xFFFF00}, {108, 0},        {109, 0x8000C0}, {110, 0x4080C0}, {111, 0x0080FF},
      {112, 0x80C080}, {113, 0xFF8000}, {114, 0xFF4080}, {115, 0xC0C0C0}, {116, 0x808080},
      {0, 0},          {10, 0},         {100, 0},        {117, 0},        {-3, 0}};
  for (const auto& c : cases) EXPECT_EQ(TJGdata::GetColorDisp(c[0]), c[1]) << c[0];
}

// ------------------------------------------------------------- saving

TEST(ExchangeFile, EmptyAnswerIsHq) {
  const fs::path f = support::FreshFolder() / "JWC_TEMP.TXT";
  std::ofstream(f) << "a much longer previous content\r\n";
  TJGdata jg;
  EXPECT_TRUE(jg.SaveTempFile(U16(f.string())));
  EXPECT_EQ(ReadBytes(f), "hq\r\n");
}

TEST(ExchangeFile, SavesBufferedLinesOnly) {
  const fs::path f = support::FreshFolder() / "JWC_TEMP.TXT";
  TJGdata jg;
  Send(jg, {u"lc1", u"ch 0 0 1 0 \"a \"", u"0 0 1 1"});
  ASSERT_EQ(jg.t_Mem.size(), 1000u);
  EXPECT_TRUE(jg.SaveTempFile(U16(f.string())));
  EXPECT_EQ(ReadBytes(f), "lc1\r\nch 0 0 1 0 \"a \"\r\n0 0 1 1\r\n");
}

TEST(ExchangeFile, SavesInTheEncodingRead) {
  const fs::path dir = support::FreshFolder();
  struct Case {
    const char* fixture;
    bool utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"utf8_bom.txt", true, "\xEF\xBB\xBFh#\xE5\x9B\xB3\xE9\x9D\xA2\r\n"},
      {"ansi_cp932.txt", false, "h#\x90\x7D\x96\xCA\r\n"},
      {"utf16le.txt", false, "h#\x90\x7D\x96\xCA\r\n"},
  };
  for (const Case& c : cases) {
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(support::ExchangeData(c.fixture))) << c.fixture;
    EXPECT_EQ(jg.MojiCode, c.utf8) << c.fixture;
    Send(jg, {u"h#図面"});
    const fs::path out = dir / (std::string(c.fixture) + ".out");
    ASSERT_TRUE(jg.SaveTempFile(U16(out.string())));
    EXPECT_EQ(ReadBytes(out), c.bytes) << c.fixture;
  }
}

// ------------------------------------------------------------- loading

TEST(ExchangeFile, ReadsEveryEncoding) {
  struct Case {
    const char* fixture;
    bool utf8;
  };
  const Case cases[] = {{"utf8_bom.txt", true},
                        {"utf16le.txt", false},
                        {"utf16be.txt", false},
                        {"ansi_cp932.txt", false}};
  for (const Case& c : cases) {
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(support::ExchangeData(c.fixture))) << c.fixture;
    EXPECT_EQ(jg.MojiCode, c.utf8) << c.fixture;
    EXPECT_EQ(jg.LGrpName[0], u" 基準線") << c.fixture;
    ASSERT_EQ(jg.EntCircN, 1) << c.fixture;
    EXPECT_EQ(jg.EntCirc[0].cr, 3.0) << c.fixture;
  }
}

// Large files are decoded a piece at a time; no line may be lost, split or
// doubled at the seams, whatever the line breaks and the encoding.
TEST(ExchangeFile, ReadsLargeFilesWhole) {
  const fs::path dir = support::FreshFolder();
  struct Case {
    const char* name;
    const char* bom;
    const char* eol;
    std::string name_bytes;  // "基準線" in the file's encoding
  };
  const Case cases[] = {
      {"utf8_crlf", "\xEF\xBB\xBF", "\r\n", "\xE5\x9F\xBA\xE6\xBA\x96\xE7\xB7\x9A"},
      {"ansi_cr", "", "\r", "\x8A\xEE\x8F\x80\x90\xFC"},
      {"ansi_lf", "", "\n", "\x8A\xEE\x8F\x80\x90\xFC"},
  };
  constexpr int kLines = 60000;
  for (const Case& c : cases) {
    std::string bytes = c.bom;
    for (int i = 0; i < kLines; ++i) {
      bytes += std::to_string(i) + " 0 " + std::to_string(i) + (i % 7 == 0 ? " 1" : " 2");
      bytes += i % 1000 == 999 ? "\r\n" : c.eol;
      if (i % 5000 == 0) bytes += "lgn " + c.name_bytes + c.eol;
    }
    const fs::path f = dir / c.name;
    std::ofstream(f, std::ios::binary) << bytes;
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(U16(f.string()))) << c.name;
    ASSERT_EQ(jg.EntLineN, kLines) << c.name;
    for (int i = 0; i < kLines; ++i) {
      ASSERT_EQ(jg.EntLine[i].x1, i) << c.name << " line " << i;
      ASSERT_EQ(jg.EntLine[i].y2, i % 7 == 0 ? 1.0 : 2.0) << c.name << " line " << i;
    }
    EXPECT_EQ(jg.LGrpName[0], u" 基準線") << c.name;
  }
}

TEST(ExchangeFile, MissingFileReadsNothing) {
  TJGdata jg;
  jg.MojiCode = true;
  EXPECT_FALSE(jg.OpenTempFile(U16((support::FreshFolder() / "none.txt").string())));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_EQ(jg.ZumenXsize, 1189.0);
  // A folder is no exchange file either.
  EXPECT_FALSE(jg.OpenTempFile(U16(support::FreshFolder().string())));
}

// Whatever was saved reads back the same, in both encodings.
TEST(ExchangeFile, RoundTrips) {
  const fs::path dir = support::FreshFolder();
  for (bool utf8 : {true, false}) {
    const fs::path f = dir / (utf8 ? "utf8.txt" : "ansi.txt");
    TJGdata out;
    out.MojiCode = utf8;
    Send(out, {u"lgn 基準線　ｶﾅ", u"ch 1 2 3 4 \"文字  列\"", u"ci 1 2 3"});
    ASSERT_TRUE(out.SaveTempFile(U16(f.string())));
    TJGdata in;
    ASSERT_TRUE(in.OpenTempFile(U16(f.string())));
    EXPECT_EQ(in.MojiCode, utf8);
    EXPECT_EQ(in.LGrpName[0], u" 基準線　ｶﾅ");
    ASSERT_EQ(in.EntTextN, 1);
    EXPECT_EQ(in.EntText[0].st, u"文字  列\"");
    EXPECT_EQ(in.EntCircN, 1);
  }
}

TEST(ExchangeFile, FailedSaveLeavesNothing) {
  const fs::path dir = support::FreshFolder();
  TJGdata jg;
  Send(jg, {u"lc1"});
  EXPECT_FALSE(jg.SaveTempFile(U16((dir / "missing" / "JWC_TEMP.TXT").string())));
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
