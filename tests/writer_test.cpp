// The command writer: exact command lines, the send test of the attribute
// commands, the output buffer and the pending polyline.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "tests/TestSupport.h"

namespace {

using support::BufferedLines;

struct WriterCase {
  const char* name;
  std::function<void(TJGdata&)> calls;
  std::vector<std::string> lines;
};

// Every case starts from a freshly reset writer.
void RunCases(const std::vector<WriterCase>& cases) {
  for (const WriterCase& c : cases) {
    TJGdata jg;
    jg.S_Init();
    c.calls(jg);
    EXPECT_EQ(BufferedLines(jg), c.lines) << c.name;
  }
}

TEST(Writer, AttributeCommandsAndTheirSendTest) {
  RunCases({
      {"the first colour is written although it is the reset value",
       [](TJGdata& jg) {
         jg.S_Col(1, 0);
         jg.S_Col(1, 0);
       },
       {"lc1"}},
      {"a written layer group forces the layer out again",
       [](TJGdata& jg) {
         jg.S_LGrp(2);
         jg.S_Lay(5);
         jg.S_LGrp(3);
         jg.S_Lay(5);
         jg.S_Lay(5);
       },
       {"lg2", "ly5", "lg3", "ly5"}},
      {"layer numbers are upper-case hexadecimal, negatives as 32 bits",
       [](TJGdata& jg) {
         jg.S_LGrp(2);
         jg.S_LGrp(2);
         jg.S_LGrp(15);
         jg.S_LGrp(-1);
         jg.S_Lay(10);
         jg.S_Lay(-16);
         jg.S_Lay(255);
       },
       {"lg2", "lgF", "lgFFFFFFFF", "lyA", "lyFFFFFFF0", "lyFF"}},
      {"widths stay unwritten while the host uses none",
       [](TJGdata& jg) {
         jg.S_Wid(5);
         jg.S_Wid(-1);
       },
       {}},
      {"width -1 is the host's width, out of range becomes 0",
       [](TJGdata& jg) {
         jg.WidF = true;
         jg.CurWid = 7;
         jg.S_Wid(-1);
         jg.S_Wid(7);
         jg.S_Wid(30001);
         jg.S_Wid(30000);
         jg.S_Wid(-5);
       },
       {"lw7", "lw0", "lw30000", "lw0"}},
      {"a text-size number out of range becomes the host's number",
       [](TJGdata& jg) {
         jg.CurMjs = 3;
         jg.S_Mjs(11, 1, 1, 1, 1, 0);
         jg.S_Mjs(3, 9, 9, 9, 9, 0);  // sizes play no part with a numbered size
       },
       {"cn3"}},
      {"the host's free size stands in when its number is 0",
       [](TJGdata& jg) {
         jg.CurMjs = 0;
         jg.CurMjsW = 1.5;
         jg.CurMjsH = 2.5;
         jg.CurMjsD = 0.5;
         jg.CurMjsC = 4;
         jg.S_Mjs(-1, 9, 9, 9, 9, 0);
       },
       {"cn0 1.5 2.5 0.5 4"}},
      {"a free size is compared value by value and re-sent after a number",
       [](TJGdata& jg) {
         jg.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
         jg.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
         jg.S_Mjs(0, 2.5, 2.5, 0.25, 2, 0);
         jg.S_Mjs(3, 2.5, 2.5, 0.25, 2, 0);
         jg.S_Mjs(0, 2.5, 2.5, 0.25, 2, 0);
         jg.S_Mjs(0, 2.5, 2.5, 0.25, 3, 0);
       },
       {"cn0 2.5 2.5 0 2", "cn0 2.5 2.5 0.25 2", "cn3", "cn0 2.5 2.5 0.25 2",
        "cn0 2.5 2.5 0.25 3"}},
      {"mode 1 maps colours and line types to the host's numbers",
       [](TJGdata& jg) {
         jg.CurCol = 5;
         jg.CurLtp = 4;
         jg.S_Col(0, 1);
         jg.S_Col(16, 1);
         jg.S_Col(107, 0);
         jg.S_Ltp(-1, 1);
         jg.S_Ltp(18, 1);
         jg.S_Ltp(19, 1);
         jg.S_PCol(10, 1);
         jg.S_Mjs(0, 1, 1, 0, 10, 1);
       },
       {"lc5", "lc107", "lt4", "lt19", "lt31", "pn101", "cn0 1 1 0 101"}},
      {"cc values outside 0..8 become 0",
       [](TJGdata& jg) {
         jg.S_Mbs(9);
         jg.S_Mbs(0);
         jg.S_Mbs(8);
         jg.S_Mbs(-1);
       },
       {"cc0", "cc8", "cc0"}},
      {"fonts: the first always, empty and <> are the host's, spaces kept",
       [](TJGdata& jg) {
         jg.CurFont = u"ＭＳ 明朝";
         jg.S_Font(u"<ＭＳ ゴシック>");
         jg.S_Font(u"");
         jg.S_Font(u"<>");
         jg.S_Font(u"Font With  Spaces");
         jg.S_Font(u"Font With  Spaces");
       },
       {"cn\"$<ＭＳ ゴシック>", "cn\"$ＭＳ 明朝", "cn\"$Font With  Spaces"}},
      {"point colour has its own record",
       [](TJGdata& jg) {
         jg.S_Col(6, 0);
         jg.S_PCol(6, 0);
         jg.S_PCol(6, 0);
       },
       {"lc6", "pn6"}},
      {"colour 10 then solid colour 0 writes only the colour",
       [](TJGdata& jg) {
         jg.S_Col(10, 0);
         jg.S_SCol(0);
       },
       {"lc10"}},
      {"a line colour in between forces the solid colour out again",
       [](TJGdata& jg) {
         jg.S_SCol(255);
         jg.S_SCol(255);
         jg.S_Col(2, 0);
         jg.S_SCol(255);
         jg.S_Col(10, 0);
       },
       {"lc10 255", "lc2", "lc10 255"}},
      {"solid colours from components and out-of-range values",
       [](TJGdata& jg) {
         jg.S_SColRGB(255, 0, 0);
         jg.S_SColRGB(0, 0, 255);
         jg.S_SColRGB(300, -1, 1);
         jg.S_SCol(16777216);
         jg.S_SCol(-1);
         jg.S_SCol(16777215);
       },
       {"lc10 255", "lc10 16711680", "lc10 65536", "lc10 0", "lc10 16777215"}},
      {"attribute marks: every call, z4 only without z5",
       [](TJGdata& jg) {
         jg.S_Attr(24);
         jg.S_Attr(31);
         jg.S_Attr(0);
         jg.S_Attr(32);
         jg.S_Attr(8);
         jg.S_Attr(8);
         jg.S_Attr(false, false, false, true, true);
         jg.S_Attr(true, false, true, false, false);
         jg.S_Attr(1, 0, 0, -3, 0);
       },
       {"z5", "z1", "z2", "z3", "z5", "z4", "z4", "z5", "z1", "z3", "z1", "z4"}},
      {"comment and area lines",
       [](TJGdata& jg) {
         jg.AreaX1 = 0;
         jg.AreaY1 = -1.5;
         jg.AreaX2 = 100;
         jg.AreaY2 = 1e15;
         jg.S_Comment(u"note 1");
         jg.S_Area();
         jg.SendMem(u"bz");
       },
       {"h#note 1", "hn 0 -1.5 100 1E15", "bz"}},
  });
}

TEST(Writer, LineBreaksInTextsBecomeSpaces) {
  RunCases({
      {"buffered text and comment",
       [](TJGdata& jg) {
         jg.SendMem(u"a\r\nb");
         jg.S_Comment(u"x\ny");
       },
       {"a  b", "h#x y"}},
      {"text and dimension text",
       [](TJGdata& jg) {
         jg.S_Text(0, 0, 0, 1, 0, u"one\rtwo");
         jg.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"1\n2");
       },
       {"ch 0 0 1 0 \"one two", "msg", "0 0 1 0", "cs 0 0 1 0 \"1 2"}},
  });

  // The font is remembered as given, so the same text is not sent twice.
  TJGdata jg;
  jg.S_Init();
  jg.S_Font(u"A\rB");
  jg.S_Font(u"A\rB");
  EXPECT_EQ(BufferedLines(jg), std::vector<std::string>{"cn\"$A B"});
  EXPECT_EQ(jg.w_Font, u"A\rB");
}

TEST(Writer, LinesAndPolylines) {
  RunCases({
      {"segments and the strict length test",
       [](TJGdata& jg) {
         jg.S_Line(0, 0, 10, 5);
         jg.S_Line(1.5, -2, 3.25, 4);
         jg.S_Line(1, 1, 1, 1);
         jg.S_Line(0, 0, 5e-11, 9e-11);
         jg.S_Line(0, 0, 2e-10, 0);
         jg.S_Line(0, 0, 0, -2e-10);
       },
       {"0 0 10 5", "1.5 -2 3.25 4", "0 0 2E-10 0", "0 0 0 -2E-10"}},
      {"a pending list of one segment is a plain segment",
       [](TJGdata& jg) {
         jg.S_PLineSet(0, 0, 1, 1);
         jg.S_PLine();
       },
       {"0 0 1 1"}},
      {"zero-length segments are dropped inside the block",
       [](TJGdata& jg) {
         jg.S_PLineSet(0, 0, 1, 0);
         jg.S_PLineSet(1, 0, 1, 0);
         jg.S_PLineSet(1, 0, 1, 1);
         jg.S_PLine();
         jg.S_PLine();
       },
       {"pl", "0 0 1 0", "1 0 1 1", "#", "pl", "0 0 1 0", "1 0 1 1", "#"}},
      {"only empty segments still write the block",
       [](TJGdata& jg) {
         jg.S_PLineSet(2, 2, 2, 2);
         jg.S_PLineSet(3, 3, 3, 3);
         jg.S_PLine();
       },
       {"pl", "#"}},
      {"nothing after a reset",
       [](TJGdata& jg) {
         jg.S_PLineSet(0, 0, 1, 0);
         jg.S_PLineSet(1, 0, 1, 1);
         jg.S_PLineReset();
         jg.S_PLine();
       },
       {}},
      {"bracketed by hand",
       [](TJGdata& jg) {
         jg.S_PLineStart();
         jg.S_Line(0, 0, 1, 0);
         jg.S_Line(1, 0, 1, 1);
         jg.S_Line(1, 1, 0, 1);
         jg.S_PLineEnd();
       },
       {"pl", "0 0 1 0", "1 0 1 1", "1 1 0 1", "#"}},
  });
}

TEST(Writer, PointsCirclesArcsTextsAndDimensions) {
  RunCases({
      {"points",
       [](TJGdata& jg) {
         jg.S_Ten(1, 2);
         jg.S_Ten(-0.5, 1e15);
       },
       {"pt 1 2", "pt -0.5 1E15"}},
      {"marks: code and factor replaced only when out of range",
       [](TJGdata& jg) {
         jg.S_Mark(0, 0, 0, 45, 20);
         jg.S_Mark(0, 0, 1e-11, 0, -8);
         jg.S_Mark(1, 2, -2, 30, -7);
         jg.S_Mark(1, 2, 1e-10, 30, 11);
         jg.S_Mark(1, 2, 2e-10, 30, 12);
       },
       {"pt 0 0 1 45 -3", "pt 0 0 1 0 -3", "pt 1 2 -2 30 -7", "pt 1 2 1 30 11",
        "pt 1 2 2E-10 30 -3"}},
      {"circles need a radius above the tolerance",
       [](TJGdata& jg) {
         jg.S_Circle(3, 4, 0);
         jg.S_Circle(3, 4, 1e-10);
         jg.S_Circle(3, 4, -5);
         jg.S_Circle(3, 4, 2.5);
       },
       {"ci 3 4 2.5"}},
      {"arcs need a flattening, a negative one is kept",
       [](TJGdata& jg) {
         jg.S_Arc(1, 2, 3, 10, 20, 0, 30);
         jg.S_Arc(1, 2, 0, 10, 20, 1, 30);
         jg.S_Arc(1, 2, 3, 10, 20, -0.5, 30);
         jg.S_Arc(1, 2, 3, -90, 450, 1, 0);
       },
       {"ci 1 2 3 10 20 -0.5 30", "ci 1 2 3 -90 450 1 0"}},
      {"text words by kind",
       [](TJGdata& jg) {
         const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, -1};
         for (int k : kinds) jg.S_Text(k, 10, 20, 1, 0, u"ABC");
       },
       {"ch 10 20 1 0 \"ABC", "cv 10 20 1 0 \"ABC", "cs 10 20 1 0 \"ABC", "cr 10 20 1 0 \"ABC",
        "co 10 20 1 0 \"ABC", "cp 10 20 1 0 \"ABC", "ct 10 20 1 0 \"ABC", "ck 10 20 1 0 \"ABC",
        "cz 10 20 1 0 \"ABC", "c2 10 20 1 0 \"ABC", "ch 10 20 1 0 \"ABC", "ch 10 20 1 0 \"ABC"}},
      {"blank texts and texts without direction are dropped",
       [](TJGdata& jg) {
         jg.S_Text(0, 0, 0, 1, 0, u" \u3000\t ");
         jg.S_Text(0, 0, 0, 1, 0, u"");
         jg.S_Text(0, 0, 0, 0, 1e-11, u"x");
         jg.S_Text(0, 0, 0, 0, 2e-10, u"y");
         jg.S_Text(0, 0, 0, 1, 0, u" a  b ");
         jg.S_Text(0, 0, 0, 1, 0, u"\"quoted\"");
       },
       {"ch 0 0 0 2E-10 \"y", "ch 0 0 1 0 \" a  b ", "ch 0 0 1 0 \"\"quoted\""}},
      {"a dimension with a blank text shows its length",
       [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u" "); },
       {"msg", "0 0 3 4", "cs 1 1 1 0 \"5"}},
      {"a dimension length is rounded at the tenth decimal in extended precision",
       [](TJGdata& jg) {
         jg.S_Dim(0, 0, 1.0 / 3.0, 0, 0, 0, 1, 0, u"");
         jg.S_Dim(0, 0, 0, 1.23456789016, 0, 0, 1, 0, u"");
         // Just below the half: rounding in double precision would give ...529.
         jg.S_Dim(0, 0, 70.95463115285, 0, 0, 0, 1, 0, u"");
       },
       {"msg", "0 0 0.333333333333333 0", "cs 0 0 1 0 \"0.3333333333", "msg", "0 0 0 1.23456789016",
        "cs 0 0 1 0 \"1.2345678902", "msg", "0 0 70.95463115285 0", "cs 0 0 1 0 \"70.9546311528"}},
      {"a given dimension text is kept as it is",
       [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"12.50"); },
       {"msg", "0 0 3 4", "cs 1 1 1 0 \"12.50"}},
      {"no direction or no length writes no dimension line at all",
       [](TJGdata& jg) {
         jg.S_Dim(0, 0, 3, 4, 1, 1, 0, 0, u"x");
         jg.S_Dim(0, 0, 3, 4, 1, 1, 1e-10, -1e-10, u"x");
         jg.S_Dim(1, 1, 1, 1, 1, 1, 1, 0, u"x");
         jg.S_Dim(0, 0, 5e-11, 9e-11, 1, 1, 1, 0, u"x");
         jg.S_Dim(0, 0, 1e-10, 0, 1, 1, 1, 0, u"x");
       },
       {"msg", "0 0 1E-10 0", "cs 1 1 1 0 \"x"}},
  });
}

TEST(Writer, Solids) {
  RunCases({
      {"two and three points",
       [](TJGdata& jg) {
         jg.S_Solid2(1, 1, 1, 1);
         jg.S_Solid2(0, 0, 1, 2);
         jg.S_Solid3(0, 0, 1, 0, 0, 0);
         jg.S_Solid3(0, 0, 1, 0, 1, 0);
         jg.S_Solid3(0, 0, 1, 0, 2, 0);
       },
       {"sl 0 0 1 2", "sl 0 0 1 0 2 0"}},
      {"four points reduce or vanish in the order of the tests",
       [](TJGdata& jg) {
         jg.S_Solid4(0, 0, 0, 0, 1, 0, 1, 1);  // P1 = P2
         jg.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1);  // P3 = P1
         jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0);  // P4 = P1
         jg.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1);  // P3 = P2
         jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0);  // P4 = P2
         jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1);  // P4 = P3
         jg.S_Solid4(2, 2, 2, 2, 2, 2, 2, 2);
         jg.S_Solid4(0, 0, 5e-11, 0, 1, 0, 1, 1);  // within the tolerance
         jg.S_Solid4(0, 0, 2, 0, 2, 1, 0, 1);
       },
       {"sl 0 0 1 0 1 1", "sl 0 0 1 0 1 1", "sl 0 0 1 0 0 1", "sl 0 0 1 0 1 1", "sl 0 0 1 0 1 1",
        "sl 0 0 2 0 2 1 0 1"}},
      {"circular solids and their codes",
       [](TJGdata& jg) {
         const int codes[] = {0, 5, 100, -1, 1};
         for (int c : codes) jg.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, c);
         for (int c : codes) jg.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, c);
         jg.S_SolidC(1, 2, 3, 0, 10, 20, 30, 0);
         jg.S_SolidD(1, 2, 1e-10, 1, 10, 20, 30, 0);
         jg.S_SolidC(1, 2, 3, -1, 10, 20, 30, 0);
       },
       {"sc 1 2 3 0.5 10 20 30 0", "sc 1 2 3 0.5 10 20 30 5", "sc 1 2 3 0.5 10 20 30 100",
        "sc 1 2 3 0.5 10 20 30 -1", "se 1 2 3 0.5 10 20 30 0", "se 1 2 3 0.5 10 20 30 100",
        "sc 1 2 3 -1 10 20 30 0"}},
      {"rings need an inner radius clearly inside",
       [](TJGdata& jg) {
         jg.S_SolidO(0, 0, 1, 1, 0, 0, 360, 1);
         jg.S_SolidO(0, 0, 1, 1, 0, 0, 360, 2);
         jg.S_SolidG(0, 0, 1, 1, 0, 0, 360, 1 - 5e-11);
         jg.S_SolidO(0, 0, 1, 1, 0, 0, 360, 0);
         jg.S_SolidO(0, 0, 1, 0, 0, 0, 360, 0.5);
         jg.S_SolidO(0, 0, 1, 1, 0, 0, 360, 0.5);
         jg.S_SolidG(0, 0, 1, -1, 0, 0, 360, 0.5);
       },
       {"so 0 0 1 1 0 0 360 0.5", "sg 0 0 1 -1 0 0 360 0.5"}},
  });
}

TEST(Writer, BufferGrowsInBlocksOfThousandLines) {
  TJGdata jg;
  for (int i = 0; i < 1000; ++i) jg.SendMem(u"x");
  EXPECT_EQ(jg.t_MemN, 1000);
  EXPECT_EQ(jg.t_Mem.size(), 1000u);
  jg.SendMem(u"last");
  EXPECT_EQ(jg.t_MemN, 1001);
  EXPECT_EQ(jg.t_Mem.size(), 2000u);
  EXPECT_EQ(jg.t_Mem[0], u"x");
  EXPECT_EQ(jg.t_Mem[1000], u"last");

  // Stopping discards everything; the next line starts a fresh buffer.
  jg.StopJwwGaibu();
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
  jg.S_Ten(1, 2);
  EXPECT_EQ(jg.t_MemN, 1);
  EXPECT_EQ(jg.t_Mem.size(), 1000u);
  EXPECT_EQ(jg.t_Mem[0], u"pt 1 2");
}

TEST(Writer, StopKeepsTheRecordOfWhatWasSent) {
  TJGdata jg;
  jg.S_Init();
  jg.S_LGrp(3);
  jg.StopJwwGaibu();
  jg.S_LGrp(3);  // the host already has it, as far as the writer knows
  jg.S_LGrp(4);
  EXPECT_EQ(BufferedLines(jg), std::vector<std::string>{"lg4"});
}

TEST(Writer, InitResetsTheRecordButNotTheBuffer) {
  TJGdata jg;
  jg.S_Init();
  jg.S_LGrp(0);
  jg.S_Lay(0);
  jg.S_Col(1, 0);
  jg.S_SCol(7);
  jg.S_Font(u"f");
  jg.S_Init();
  EXPECT_EQ(jg.t_MemN, 5);
  EXPECT_EQ(jg.w_Col, 1);
  EXPECT_EQ(jg.w_SlCol, 0);
  EXPECT_EQ(jg.w_Font, u"<ＭＳ ゴシック>");
  jg.S_LGrp(0);
  jg.S_Col(1, 0);
  const std::vector<std::string> all = BufferedLines(jg);
  const std::vector<std::string> tail(all.begin() + 5, all.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"lg0", "lc1"}));
}

TEST(Writer, PendingPolylineHoldsExactlyItsSegments) {
  TJGdata jg;
  jg.S_PLineSet(0, 0, 1, 0);
  jg.S_PLineSet(1, 0, 1, 1);
  jg.S_PLineSet(1, 1, 1, 1);  // no length test when collecting
  ASSERT_EQ(jg.t_PLineN, 3);
  ASSERT_EQ(jg.t_PLine.size(), 3u);
  EXPECT_EQ(jg.t_PLine[2].x1, 1.0);
  EXPECT_EQ(jg.t_PLine[1].y2, 1.0);
  jg.S_PLineReset();
  EXPECT_EQ(jg.t_PLineN, 0);
  EXPECT_TRUE(jg.t_PLine.empty());
}

// DataFree releases the arrays but keeps the counts; writing afterwards must
// stay inside what is actually held.
TEST(Writer, WritingAfterDataFreeStaysInBounds) {
  TJGdata jg;
  jg.S_Init();
  jg.SendMem(u"a");
  jg.S_PLineSet(0, 0, 1, 0);
  jg.S_PLineSet(1, 0, 1, 1);
  jg.A_Line(0, 0, 1, 0);
  jg.DataFree();
  jg.SendMem(u"b");
  jg.S_PLine();  // no segments are held any more
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  ASSERT_EQ(jg.t_MemN, 4);
  EXPECT_EQ(jg.t_Mem.size(), 1000u);
  EXPECT_EQ(jg.t_Mem[1], u"b");
  EXPECT_EQ(jg.t_Mem[2], u"lg0");
  EXPECT_EQ(jg.t_Mem[3], u"ly0");
}

}  // namespace
