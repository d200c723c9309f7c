// The exchange-file reader: tokenizer, every line kind with valid and wrong
// token counts, groups, dimension mode and first values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "tests/JwwAccess.h"
#include "tests/TestSupport.h"

namespace {

using support::ExchangeData;

std::vector<int> Kinds(const TJGdata& jg) {
  std::vector<int> kinds;
  for (int i = 0; i < jg.EntN; ++i) kinds.push_back(jg.EntNo[i].yn);
  return kinds;
}

// ------------------------------------------------------------ single lines

struct LineCase {
  const char* name;
  std::u16string_view text;  // lines separated by LF
  void (*check)(const TJGdata&);
};

const LineCase kTokenizerCases[] = {
    {"circle needs exactly four tokens", u"ci 1 2 3",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntCircN, 1);
       EXPECT_EQ(jg.EntCirc[0].cr, 3.0);
     }},
    {"a trailing space makes an empty fifth token", u"ci 1 2 3 ",
     [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
    {"leading spaces, runs of spaces and tabs separate alike", u"   ci \t 1\t\t2   3",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntCircN, 1);
       EXPECT_EQ(jg.EntCirc[0].cx, 1.0);
       EXPECT_EQ(jg.EntCirc[0].cy, 2.0);
       EXPECT_EQ(jg.EntCirc[0].cr, 3.0);
     }},
    {"separators only make no line", u" \t \n\n", [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
    {"a quote keeps the rest whole, closing quote included", u"ch 1 2 3 4 \"a  b \"",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 1);
       EXPECT_EQ(jg.EntText[0].st, u"a  b \"");
     }},
    {"a quote inside a word is dropped and joins the rest", u"cn\"$MS UI Gothic",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_Font, u"MS UI Gothic"); }},
    {"without the quote a font ends at the first space", u"cn$MS UI Gothic",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_Font, u"MS"); }},
    {"an equals sign stops splitting", u"  file=C:\\a b\\c d.plan",
     [](const TJGdata& jg) { EXPECT_EQ(jg.ZumenFile, u"C:\\a b\\c d.plan"); }},
    {"file= anywhere in the word", u"xfile=abc",
     [](const TJGdata& jg) { EXPECT_EQ(jg.ZumenFile, u"=abc"); }},
    {"ideographic space is no separator", u"lgn\u3000a\u3000b",
     [](const TJGdata& jg) { EXPECT_EQ(jg.LGrpName[0], u"\u3000a\u3000b"); }},
    {"words are case-sensitive", u"CI 1 2 3 4\nbl 1 2 x y",
     [](const TJGdata& jg) { EXPECT_EQ(jg.EntN, 0); }},
};

const LineCase kStateCases[] = {
    {"layer group digit is hexadecimal", u"lga 2",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.w_LGrp, 10);
       EXPECT_EQ(jg.LGrpStat[10], 2);
     }},
    {"only the third character counts", u"lg1F",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_LGrp, 1); }},
    {"no digit selects group 0", u"lg5\nlgZ 3",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.w_LGrp, 0);
       EXPECT_EQ(jg.LGrpStat[0], 3);
       EXPECT_EQ(jg.CurLGrp, 5);
     }},
    {"layer within the current group", u"lg3\nlyb 7\nlyn\tname",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.w_Lay, 11);
       EXPECT_EQ(jg.LayStat[59], 7);
       EXPECT_EQ(jg.LayName[59], u" name");
     }},
    {"name right after the word has no leading space", u"lg3\nlyb\nlynname",
     [](const TJGdata& jg) { EXPECT_EQ(jg.LayName[59], u"name"); }},
    {"first colour is the host's", u"lc5\nlc8",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.CurCol, 5);
       EXPECT_EQ(jg.w_Col, 8);
     }},
    {"colour 10 carries the solid colour", u"lc10 4660",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.w_Col, 10);
       EXPECT_EQ(jg.w_SlCol, 4660);
     }},
    {"colour 10 alone keeps the solid colour", u"lc10 9\nlc10",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_SlCol, 9); }},
    {"another colour ignores its second token", u"lc3 9",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_SlCol, 0); }},
    {"a bare lc reads as colour 0", u"lc",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.w_Col, 0);
       EXPECT_EQ(jg.CurCol, 0);
     }},
    {"width line marks widths in use", u"lw3",
     [](const TJGdata& jg) {
       EXPECT_TRUE(jg.WidF);
       EXPECT_EQ(jg.CurWid, 3);
     }},
    {"text code beyond 8 is 0", u"cc3\ncc9", [](const TJGdata& jg) { EXPECT_EQ(jg.w_Mbs, 0); }},
    {"text code 3", u"cc3", [](const TJGdata& jg) { EXPECT_EQ(jg.w_Mbs, 3); }},
    {"free text size needs four values", u"cn0 1 2 3",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.w_Mjs, 0);
       EXPECT_EQ(jg.w_MjsW, 2.0);
       EXPECT_EQ(jg.CurMjsW, 2.0);
     }},
    {"attribute bits accumulate once", u"z1\nz1\nz3",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_Attr, 5); }},
    {"z6 and z10 are no attribute lines", u"z6\nz10\nz",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_Attr, 0); }},
    {"hhp number before its suffix", u"hhp12ln",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_IPNo, 12); }},
    {"hhp plain number", u"hhp7", [](const TJGdata& jg) { EXPECT_EQ(jg.w_IPNo, 7); }},
    {"hhp suffix without number", u"hhpln", [](const TJGdata& jg) { EXPECT_EQ(jg.w_IPNo, 0); }},
    {"the last suffix found wins", u"hhp3ch4ln",
     [](const TJGdata& jg) { EXPECT_EQ(jg.w_IPNo, 3); }},
    {"hrgb fills slots from 1", u"hrgb 1 2 3 4 5 6 7 -8",
     [](const TJGdata& jg) {
       EXPECT_EQ(jg.RGB[1], 1);
       EXPECT_EQ(jg.RGB[8], -8);
       EXPECT_EQ(jg.RGB[9], 0);
     }},
    {"bz takes any arguments", u"bz x y", [](const TJGdata& jg) { EXPECT_TRUE(jg.Zusun); }},
};

const LineCase kEntityCases[] = {
    {"text size number selects a table entry",
     u"hcc 1 2 3 4 5 6 7 8 9 10\nhcw 1 2 4.5 4 5 6 7 8 9 10\ncn3\nch 0 0 1 0 t",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 1);
       const TJwwEntText& t = jg.EntText[0];
       EXPECT_EQ(t.cn, 3);
       EXPECT_EQ(t.mw, 4.5);
       EXPECT_EQ(t.mh, 3.0);
       EXPECT_EQ(t.att.Col, 3);
     }},
    {"free size and its colour", u"lc4\ncn0 1.5 2.5 0.5 6\ncp 0 0 1 0 t",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 1);
       const TJwwEntText& t = jg.EntText[0];
       EXPECT_EQ(t.no, 5);
       EXPECT_EQ(t.mw, 1.5);
       EXPECT_EQ(t.mh, 2.5);
       EXPECT_EQ(t.md, 0.5);
       EXPECT_EQ(t.att.Col, 6);
     }},
    {"size number beyond 10 takes the free size", u"cn0 1.5 2.5 0.5 6\ncn12\nch 0 0 1 0 t",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 1);
       EXPECT_EQ(jg.EntText[0].cn, 12);
       EXPECT_EQ(jg.EntText[0].mw, 1.5);
       EXPECT_EQ(jg.EntText[0].att.Col, 6);
     }},
    {"text keeps font and code", u"cc4\ncn$F\nck 0 0 1 0 t extra",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 1);
       EXPECT_EQ(jg.EntText[0].no, 7);
       EXPECT_EQ(jg.EntText[0].cc, 4);
       EXPECT_EQ(jg.EntText[0].fo, u"F");
       EXPECT_EQ(jg.EntText[0].st, u"t");
     }},
    {"cs without msg is a text", u"cs 0 0 1 0 t",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntTextN, 1);
       EXPECT_EQ(jg.EntText[0].no, 2);
       EXPECT_EQ(jg.EntDimN, 0);
     }},
    {"dimension without a line takes the initial pending line", u"msg\ncs 0 0 1 0 t",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntDimN, 1);
       EXPECT_EQ(jg.EntDim[0].lin.x2, 1.0);
       EXPECT_EQ(jg.EntDim[0].lin.att.Col, 1);
     }},
    {"pending line takes the one-entity values", u"msg\nz4\nhhp3\n1 2 3 4\ncs 0 0 1 0 t",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntDimN, 1);
       EXPECT_EQ(jg.EntDim[0].lin.att.Attr, 8);
       EXPECT_EQ(jg.EntDim[0].lin.att.IPNo, 3);
       EXPECT_EQ(jg.EntDim[0].att.Attr, 0);
       EXPECT_EQ(jg.EntLineN, 0);
     }},
    {"dimension text colour from its size, dimension colour from lc",
     u"hcc 1 7 3 4 5 6 7 8 9 10\nlc5\ncn2\nmsg\n0 0 5 0\ncs 0 0 1 0 5",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntDimN, 1);
       EXPECT_EQ(jg.EntDim[0].att.Col, 5);
       EXPECT_EQ(jg.EntDim[0].lin.att.Col, 5);
       EXPECT_EQ(jg.EntDim[0].txt.att.Col, 7);
       EXPECT_EQ(jg.EntDim[0].txt.no, 2);
     }},
    {"seven-token solid with first points within 1e-12", u"sl 0 0 1e-13 0 1 1",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld2N, 1);
       EXPECT_EQ(jg.EntSld2[0].x2, 1.0);
       EXPECT_EQ(jg.EntSld3N, 0);
     }},
    {"seven-token solid with first points 1e-11 apart", u"sl 0 0 1e-11 0 1 1",
     [](const TJGdata& jg) { EXPECT_EQ(jg.EntSld3N, 1); }},
    {"seven-token solid with points 2 and 3 equal", u"sl 0 0 1 0 1 0",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld2N, 1);
       EXPECT_EQ(jg.EntSld2[0].x2, 1.0);
     }},
    {"five-token solid with equal points is still stored", u"sl 1 1 1 1",
     [](const TJGdata& jg) { EXPECT_EQ(jg.EntSld2N, 1); }},
    {"nine tokens: fourth point equal to the second", u"sl 0 0 1 0 1 1 1 0",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld3N, 1);
       EXPECT_EQ(jg.EntSld3[0].x3, 1.0);
       EXPECT_EQ(jg.EntSld3[0].y3, 1.0);
     }},
    {"nine tokens: three equal first points", u"sl 0 0 0 0 0 0 2 2",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld2N, 1);
       EXPECT_EQ(jg.EntSld2[0].x2, 2.0);
     }},
    {"nine tokens: last three equal", u"sl 0 0 2 2 2 2 2 2",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld2N, 1);
       EXPECT_EQ(jg.EntSld2[0].x2, 2.0);
     }},
    {"nine tokens: two pairs", u"sl 0 0 0 0 3 3 3 3",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld2N, 1);
       EXPECT_EQ(jg.EntSld2[0].x2, 3.0);
     }},
    {"nine tokens: third equal to the first", u"sl 0 0 1 0 0 0 0 1",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld3N, 1);
       EXPECT_EQ(jg.EntSld3[0].x2, 1.0);
       EXPECT_EQ(jg.EntSld3[0].y3, 1.0);
     }},
    {"nine tokens: first two equal", u"sl 0 0 0 0 1 0 0 1",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntSld3N, 1);
       EXPECT_EQ(jg.EntSld3[0].x2, 1.0);
       EXPECT_EQ(jg.EntSld3[0].y3, 1.0);
     }},
    {"a stored entity ends dimension mode and the group", u"pl\nmsg\npt 0 0\n1 1 2 2",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntLineN, 1);
       EXPECT_EQ(jg.EntLine[0].CrvNo, 0);
     }},
    {"pn ends a group, a point takes the point colour", u"lc2\npl\npn6\npt 3 4\n1 1 2 2",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntPntN, 1);
       EXPECT_EQ(jg.EntPnt[0].att.Col, 6);
       EXPECT_EQ(jg.EntLine[0].CrvNo, 0);
     }},
    {"a word with four tokens is a line from 0", u"abc 1 2 3",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntLineN, 1);
       EXPECT_EQ(jg.EntLine[0].x1, 0.0);
       EXPECT_EQ(jg.EntLine[0].y2, 3.0);
     }},
    {"malformed numbers read as 0", u"1,5 2x 0x10 1e3",
     [](const TJGdata& jg) {
       ASSERT_EQ(jg.EntLineN, 1);
       EXPECT_EQ(jg.EntLine[0].x1, 0.0);
       EXPECT_EQ(jg.EntLine[0].y1, 0.0);
       EXPECT_EQ(jg.EntLine[0].x2, 0.0);
       EXPECT_EQ(jg.EntLine[0].y2, 1000.0);
     }},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineTest, Reads) {
  TJGdata jg;
  support::LoadText(jg, GetParam().text);
  GetParam().check(jg);
}

std::string CaseName(const testing::TestParamInfo<LineCase>& info) {
  std::string s;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    const bool alnum =
        (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
    s += alnum ? *p : '_';
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(Tokenizer, LineTest, testing::ValuesIn(kTokenizerCases), CaseName);
INSTANTIATE_TEST_SUITE_P(State, LineTest, testing::ValuesIn(kStateCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Entities, LineTest, testing::ValuesIn(kEntityCases), CaseName);

// A line of more than 400 tokens is cut after the 400th.
TEST(Reader, KeepsAtMost400Tokens) {
  std::u16string line = u"lgn";
  std::u16string expected;
  for (int k = 1; k <= 450; ++k) {
    line += u" v";
    if (k < 400) expected += u" v";
  }
  TJGdata jg;
  TJGdataAccess::Parse(jg, line);
  EXPECT_EQ(jg.LGrpName[0], expected);

  // 400 tokens and a trailing space: the empty 401st token is cut too, so a
  // "hrgb" line still fills its slots and nothing overflows.
  std::u16string rgb = u"hrgb";
  for (int k = 1; k <= 399; ++k) {
    rgb += u' ';
    rgb += static_cast<char16_t>(u'0' + k % 10);
  }
  TJGdataAccess::Parse(jg, rgb + u" ");
  EXPECT_EQ(jg.RGB[1], 1);
  EXPECT_EQ(jg.RGB[356], 6);
}

TEST(Reader, LongFontNamesAreCut) {
  TJGdata jg;
  const std::u16string name(100, u'F');
  TJGdataAccess::Parse(jg, u"cn$" + name);
  EXPECT_EQ(jg.CurFont, name.substr(0, 63));
  // A surrogate pair at the cut is not split.
  TJGdataAccess::Parse(jg, u"cn$" + std::u16string(62, u'F') + u"\U0001F600xyz");
  EXPECT_EQ(jg.w_Font, std::u16string(62, u'F'));
}

// The store builders may leave the group or layer outside the tables; the
// reader then has nowhere to put a name or state and must not write.
TEST(Reader, IgnoresLayerTableEntriesOutOfRange) {
  TJGdata jg;
  jg.A_LGrp(40);
  support::LoadText(jg, u"lgnX\nlynY\nly2 5");
  jg.A_LGrp(-1);
  jg.A_Lay(3);
  support::LoadText(jg, u"lgnX\nlynY");
  for (const auto& n : jg.LGrpName) EXPECT_TRUE(n.empty());
  for (const auto& n : jg.LayName) EXPECT_TRUE(n.empty());
  for (int s : jg.LayStat) EXPECT_EQ(s, 0);
}

// The 1001st line grows the array to 2000 and makes order-table entry 1000.
TEST(Reader, GrowsArraysInSteps) {
  TJGdata jg;
  for (int i = 0; i < 1000; ++i) TJGdataAccess::Parse(jg, u"0 0 1 1");
  EXPECT_EQ(jg.EntLine.size(), 1000u);
  EXPECT_EQ(jg.EntNo.size(), 1000u);
  TJGdataAccess::Parse(jg, u"5 6 7 8");
  EXPECT_EQ(jg.EntLineN, 1001);
  EXPECT_EQ(jg.EntLine.size(), 2000u);
  EXPECT_EQ(jg.EntNo.size(), 2000u);
  EXPECT_EQ(jg.EntNo[1000].yn, kEntLine);
  EXPECT_EQ(jg.EntNo[1000].no, 1000);
  EXPECT_EQ(jg.EntLine[1000].x1, 5.0);
}

// ------------------------------------------------------------- fixtures

TEST(ReaderFile, HeaderValues) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(ExchangeData("header.txt")));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.ZumenFile, u"C:\\drawings\\my plan 1.plan");
  EXPECT_EQ(jg.Jikukaku, 1.5);
  for (int g = 0; g < 16; ++g) EXPECT_EQ(jg.LGrpScale[g], g + 1.0) << g;
  EXPECT_EQ(jg.ZumenXsize, 841.0);
  EXPECT_EQ(jg.ZumenYsize, 594.0);
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(jg.Mojisyu[k].w, k) << k;
    EXPECT_EQ(jg.Mojisyu[k].h, k + 0.5) << k;
    EXPECT_EQ(jg.Mojisyu[k].d, k == 10 ? 0.25 : 0.0) << k;
    EXPECT_EQ(jg.Mojisyu[k].c, k == 10 ? 0 : k) << k;
  }
  EXPECT_TRUE(jg.Zusun);
  EXPECT_EQ(jg.AreaX1, -10.0);
  EXPECT_EQ(jg.AreaY1, -20.0);
  EXPECT_EQ(jg.AreaX2, 30.0);
  EXPECT_EQ(jg.AreaY2, 40.0);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(jg.RGB[k], k);
  // "hn" and "hs" with three numbers are bare lines; other short lines nothing.
  ASSERT_EQ(jg.EntN, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(jg.EntLine[i].x1, 0.0);
    EXPECT_EQ(jg.EntLine[i].y1, 1.0);
    EXPECT_EQ(jg.EntLine[i].x2, 2.0);
    EXPECT_EQ(jg.EntLine[i].y2, 3.0);
  }
}

TEST(ReaderFile, LayerNamesAndFirstValuesInCodePage) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(ExchangeData("attributes_cp932.txt")));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.CurLGrp, 3);
  EXPECT_EQ(jg.LGrpStat[3], 1);
  EXPECT_EQ(jg.LGrpName[3], u" 壁\u3000外部");
  EXPECT_EQ(jg.CurLay, 11);
  EXPECT_EQ(jg.LayStat[59], 2);
  EXPECT_EQ(jg.LayName[59], u" 間仕切り 壁");
  EXPECT_EQ(jg.LGrpStat[1], 5);
  EXPECT_EQ(jg.LGrpName[1], u"ｶﾞｲﾌﾞ");
  EXPECT_EQ(jg.LGrpStat[10], 2);
  EXPECT_EQ(jg.LGrpStat[0], 4);
  EXPECT_EQ(jg.w_LGrp, 0);
  EXPECT_EQ(jg.w_Lay, 5);
  EXPECT_EQ(jg.LayName[5], u"通り芯");

  EXPECT_EQ(jg.CurCol, 5);
  EXPECT_EQ(jg.w_Col, 10);
  EXPECT_EQ(jg.w_SlCol, 255);
  EXPECT_EQ(jg.CurLtp, 2);
  EXPECT_EQ(jg.w_Ltp, 3);
  EXPECT_EQ(jg.CurWid, 4);
  EXPECT_EQ(jg.w_Wid, 9);
  EXPECT_TRUE(jg.WidF);
  EXPECT_EQ(jg.CurMjs, 0);
  EXPECT_EQ(jg.CurMjsW, 2.5);
  EXPECT_EQ(jg.CurMjsH, 3.5);
  EXPECT_EQ(jg.CurMjsD, 0.5);
  EXPECT_EQ(jg.CurMjsC, 6);
  EXPECT_EQ(jg.w_Mjs, 3);
  EXPECT_EQ(jg.w_MjsW, 2.5);
  EXPECT_EQ(jg.CurFont, u"ＭＳ 明朝");
  EXPECT_EQ(jg.w_Font, u"Other");
  EXPECT_EQ(jg.w_Mbs, 3);
  EXPECT_EQ(jg.w_Attr, 5);
  EXPECT_FALSE(jg.w_FlgLGrp || jg.w_FlgLay || jg.w_FlgCol || jg.w_FlgLtp || jg.w_FlgWid ||
               jg.w_FlgMjs);
  EXPECT_EQ(jg.EntN, 0);
}

// A load looks for line breaks several units at a time: breaks of every
// kind at every offset, with tabs and other control characters near them
// that are no breaks.
TEST(ReaderFile, FindsEveryLineBreakWherever) {
  const std::string dir = testdir::Make("breaks");
  ASSERT_FALSE(dir.empty());
  const char* breaks[] = {"\n", "\r\n", "\r"};
  std::string body;
  for (int k = 0; k < 12; ++k) {
    body += std::string(static_cast<std::size_t>(k), k % 2 ? '\t' : ' ') + "ci 1 2 " +
            std::to_string(k + 1) + breaks[k % 3];
  }
  body += "lgn\x0Bx\x0C\x0E\x1F\r\nci 0 0 99";
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    const std::string path = dir + "/JWC_TEMP.TXT";
    ASSERT_TRUE(testdir::WriteFile(path, bom + body));
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(plat::Utf8ToUtf16(path)));
    ASSERT_EQ(jg.EntCircN, 13) << bom.size();
    for (int k = 0; k < 12; ++k) EXPECT_EQ(jg.EntCirc[k].cr, k + 1) << k;
    EXPECT_EQ(jg.EntCirc[12].cr, 99);
    EXPECT_EQ(jg.LGrpName[0], u"\x0Bx\x0C\x0E\x1F");
  }
  testdir::Remove(dir);
}

TEST(ReaderFile, EntityLines) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(ExchangeData("entities.txt")));
  const std::vector<int> expected = {kEntCirc, kEntArc,  kEntText, kEntText, kEntPnt,  kEntLine,
                                     kEntMark, kEntBlk,  kEntSld2, kEntSld3, kEntSld4, kEntLine,
                                     kEntSldC, kEntSldE, kEntSldO, kEntSldG, kEntLine};
  EXPECT_EQ(Kinds(jg), expected);

  ASSERT_EQ(jg.EntCircN, 1);
  EXPECT_EQ(jg.EntCirc[0].cx, 10.0);
  EXPECT_EQ(jg.EntCirc[0].att.Col, 3);
  ASSERT_EQ(jg.EntArcN, 1);
  const TJwwEntArc& a = jg.EntArc[0];
  EXPECT_EQ(a.cr, 10.0);
  EXPECT_EQ(a.ea, 90.0);
  EXPECT_EQ(a.he, 0.5);
  EXPECT_EQ(a.ka, 30.0);
  ASSERT_EQ(jg.EntTextN, 2);
  EXPECT_EQ(jg.EntText[0].no, 0);
  EXPECT_EQ(jg.EntText[0].st, u"a  b\"");
  EXPECT_EQ(jg.EntText[0].fo, u"<ＭＳ ゴシック>");
  EXPECT_EQ(jg.EntText[1].no, 9);
  EXPECT_EQ(jg.EntText[1].x1, 5.0);
  EXPECT_EQ(jg.EntText[1].y2, 8.0);
  ASSERT_EQ(jg.EntPntN, 1);
  EXPECT_EQ(jg.EntPnt[0].att.Col, 6);
  EXPECT_EQ(jg.EntPnt[0].py, 2.0);
  ASSERT_EQ(jg.EntMarkN, 1);
  const TJwwEntMark& m = jg.EntMark[0];
  EXPECT_EQ(m.att.Col, 6);
  EXPECT_EQ(m.bai, 0.5);
  EXPECT_EQ(m.ang, 45.0);
  EXPECT_EQ(m.cod, 3);
  ASSERT_EQ(jg.EntBlkN, 1);
  EXPECT_EQ(jg.EntBlk[0].nam, u"door_1");
  EXPECT_EQ(jg.EntBlk[0].px, 7.0);

  EXPECT_EQ(jg.EntSld2[0].Color, 255);
  EXPECT_EQ(jg.EntSld2[0].att.Col, 10);
  EXPECT_EQ(jg.EntSld2[0].y2, 1.0);
  EXPECT_EQ(jg.EntSld3[0].y3, 1.0);
  EXPECT_EQ(jg.EntSld4[0].x4, 0.0);
  EXPECT_EQ(jg.EntSld4[0].y4, 1.0);
  EXPECT_EQ(jg.EntSldC[0].da, 90.0);
  EXPECT_EQ(jg.EntSldC[0].fl, 5);
  EXPECT_EQ(jg.EntSldE[0].he, 0.5);
  EXPECT_EQ(jg.EntSldE[0].ka, 30.0);
  EXPECT_EQ(jg.EntSldE[0].fl, 100);
  EXPECT_EQ(jg.EntSldO[0].ri, 2.0);
  EXPECT_EQ(jg.EntSldG[0].cx, 1.0);
  EXPECT_EQ(jg.EntSldG[0].ri, 3.0);
  EXPECT_EQ(jg.EntSldG[0].Color, 255);

  // "pt" and "sl" with four tokens are lines from 0; then the plain line.
  ASSERT_EQ(jg.EntLineN, 3);
  EXPECT_EQ(jg.EntLine[0].y1, 1.0);
  EXPECT_EQ(jg.EntLine[1].y2, 1.0);
  EXPECT_EQ(jg.EntLine[2].x1, 1.0);
  EXPECT_EQ(jg.EntLine[2].y2, 4.0);
}

TEST(ReaderFile, GroupsDimensionsAndOneEntityValues) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(ExchangeData("groups.txt")));
  ASSERT_EQ(jg.EntLineN, 11);
  const int crv[] = {0, 1, 1, 2, 0, 0, 0, 3, 0, 4, 4};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(jg.EntLine[i].CrvNo, crv[i]) << i;
  EXPECT_EQ(jg.w_CrvNo, 4);
  const int ipno[] = {0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 7};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(jg.EntLine[i].att.IPNo, ipno[i]) << i;
  EXPECT_EQ(jg.EntLine[10].att.Attr, 1);
  EXPECT_EQ(jg.EntLine[9].att.LGrp, 2);

  ASSERT_EQ(jg.EntCircN, 3);
  EXPECT_EQ(jg.EntCirc[1].att.Attr, 2);
  EXPECT_EQ(jg.EntCirc[2].att.Attr, 0);

  ASSERT_EQ(jg.EntDimN, 2);
  const TJwwEntDim& d = jg.EntDim[0];
  EXPECT_EQ(d.lin.x2, 20.0);
  EXPECT_EQ(d.lin.CrvNo, 0);
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.st, u"20");
  EXPECT_EQ(d.txt.x1, 5.0);
  EXPECT_EQ(jg.EntDim[1].lin.x2, 20.0);
  EXPECT_EQ(jg.EntDim[1].txt.st, u"y");
  ASSERT_EQ(jg.EntTextN, 1);
  EXPECT_EQ(jg.EntText[0].no, 2);
  EXPECT_EQ(jg.EntText[0].st, u"x");
  EXPECT_FALSE(jg.w_DimFl);
}

TEST(ReaderFile, IndicatedPoints) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(ExchangeData("points.txt")));
  struct Slot {
    int no;
    double x, y;
    int sta;
  };
  const Slot slots[] = {{1, 11, 21, 0}, {2, 30, 40, 2}, {5, 1, 2, 1}, {6, 1, 2, 3}, {7, 1, 2, 4}};
  for (const Slot& s : slots) {
    const TJwwIndPoint& p = jg.IPoints[s.no];
    EXPECT_TRUE(p.flg) << s.no;
    EXPECT_EQ(p.x, s.x) << s.no;
    EXPECT_EQ(p.y, s.y) << s.no;
    EXPECT_EQ(p.sta, s.sta) << s.no;
  }
  EXPECT_FALSE(jg.IPoints[0].flg);
  EXPECT_FALSE(jg.IPoints[3].flg);
  EXPECT_EQ(jg.IPoints.size(), 100u);
  EXPECT_EQ(jg.IPointN, 6);
  EXPECT_EQ(jg.EntN, 0);
}

}  // namespace
