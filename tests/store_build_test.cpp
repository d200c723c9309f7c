// Store builders: attribute setters, the adders' rejections and
// normalisations, and the explicit-attribute forms.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "exchange/JwwGaibu.h"
#include "tests/TestSupport.h"

namespace {

// Which adder calls store an entity, and of which kind (0: nothing stored).
struct AddCase {
  // Becomes part of the generated test name, so it has to be unique and may hold only letters,
  // digits and underscores.
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*add)(TJGdata&);
  int kind;
};

// The cases sit on both sides of the 1e-10 tolerance. Two points coincide only when both axes
// differ by less, so 1e-10 on one axis is still a line, while a radius of 1e-10 is already
// rejected. A four-point solid with two equal neighbouring corners becomes a triangle, but equal
// opposite corners (P1 and P3, or P2 and P4) reject it. Ring solids need an inner radius above
// zero and below the outer one.
const AddCase kAddCases[] = {
    {"line_points_1em11_apart", [](TJGdata& g) { g.A_Line(0, 0, 1e-11, 1e-11); }, 0},
    {"line_2em10_apart_on_one_axis", [](TJGdata& g) { g.A_Line(0, 0, 0, 2e-10); }, kEntLine},
    {"line_exactly_1em10_apart", [](TJGdata& g) { g.A_Line(0, 0, 1e-10, 0); }, kEntLine},
    {"circle_negative_radius", [](TJGdata& g) { g.A_Circle(0, 0, -5); }, 0},
    {"circle_radius_1em10", [](TJGdata& g) { g.A_Circle(0, 0, 1e-10); }, 0},
    {"circle_radius_2em10", [](TJGdata& g) { g.A_Circle(0, 0, 2e-10); }, kEntCirc},
    {"arc_zero_radius", [](TJGdata& g) { g.A_Arc(0, 0, 0, 0, 90, 1, 0); }, 0},
    {"point_anywhere", [](TJGdata& g) { g.A_Ten(0, 0); }, kEntPnt},
    {"mark_any_code", [](TJGdata& g) { g.A_Mark(0, 0, 0, 0, 99); }, kEntMark},
    {"text_direction_near_zero", [](TJGdata& g) { g.A_Text(0, 5, 5, 1e-10, -1e-10, u"a"); }, 0},
    {"text_direction_on_one_axis", [](TJGdata& g) { g.A_Text(0, 5, 5, 0, 2e-10, u"a"); }, kEntText},
    {"text_only_blanks", [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, u" \u3000\t\r\n "); }, 0},
    {"dimension_line_points_coincide",
     [](TJGdata& g) { g.A_Dim(1, 1, 1 + 5e-11, 1, 0, 0, 1, 0, u"x"); }, 0},
    {"dimension_text_direction_zero", [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 0, 0, u"x"); }, 0},
    {"solid2_points_coincide", [](TJGdata& g) { g.A_Solid2(0, 0, 0, 5e-11); }, 0},
    {"solid3_points_3_and_1_coincide", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 0); }, 0},
    {"solid3_distinct", [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 1, 1); }, kEntSld3},
    {"solid4_distinct", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, kEntSld4},
    {"solid4_p4_is_p2", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, 0},
    {"solid4_p3_is_p1", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, 0},
    {"solid4_p1_is_p2", [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 1, 1, 0, 1); }, kEntSld3},
    {"solid4_p4_is_p1", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 0); }, kEntSld3},
    {"solid4_p3_is_p2", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 0, 0, 1); }, kEntSld3},
    {"solid4_p4_is_p3", [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 1, 1); }, kEntSld3},
    {"solid4_reduced_to_a_degenerate_triangle",
     [](TJGdata& g) { g.A_Solid4(0, 0, 0, 0, 1, 1, 1, 1); }, 0},
    {"solidc_code_3", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 90, 3); }, 0},
    {"solidc_code_minus_1", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 1, 0, 0, 90, -1); }, kEntSldC},
    {"solidc_flattening_zero", [](TJGdata& g) { g.A_SolidC(0, 0, 5, 0, 0, 0, 90, 0); }, 0},
    {"solidd_code_5", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 90, 5); }, 0},
    {"solidd_code_100", [](TJGdata& g) { g.A_SolidD(0, 0, 5, 1, 0, 0, 90, 100); }, kEntSldE},
    {"solido_inner_equals_outer", [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 90, 5); }, 0},
    {"solido_inner_just_inside", [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 90, 4.9); },
     kEntSldO},
    {"solido_inner_zero", [](TJGdata& g) { g.A_SolidO(0, 0, 5, 1, 0, 0, 90, 0); }, 0},
    {"solidg_flattening_1em10", [](TJGdata& g) { g.A_SolidG(0, 0, 5, 1e-10, 0, 0, 90, 2); }, 0},
    {"solidg_valid", [](TJGdata& g) { g.A_SolidG(0, 0, 5, -1, 0, 0, 90, 2); }, kEntSldG},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of AddCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

// Holds no state: every case builds its own TJGdata, so no case sees what another one stored.
class AddTest : public testing::TestWithParam<AddCase> {};

TEST_P(AddTest, StoresOrRejects) {
  TJGdata jg;
  GetParam().add(jg);
  if (GetParam().kind == 0) {
    // A rejection must leave both the counter and the order table alone, as an entry without an
    // entity would mislead code that walks the table.
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_TRUE(jg.EntNo.empty());
  } else {
    // Fatal on purpose, because the next lines read the first order-table entry.
    ASSERT_EQ(jg.EntN, 1);
    EXPECT_EQ(jg.EntNo[0].yn, GetParam().kind);
    // The number is an index into the array of the entity's own kind, so the first entity of a
    // kind has number 0.
    EXPECT_EQ(jg.EntNo[0].no, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Adders, AddTest, testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A triangle with the right points in another order would still be stored, so this test looks at
// the coordinates. The dropped point is one of the equal pair and the others move up.
TEST(Store, FourPointReductionKeepsThePointsInOrder) {
  TJGdata jg;
  jg.A_Solid4(0, 0, 0, 0, 2, 0, 2, 2);  // P1 = P2: P1, P3, P4
  jg.A_Solid4(0, 0, 1, 0, 1, 0, 3, 3);  // P3 = P2: P1, P2, P4
  // Both calls end in the three-point array; the four-point one is not involved.
  ASSERT_EQ(jg.EntSld3N, 2);
  const TJwwEntSld3& a = jg.EntSld3[0];
  // P3 = (2, 0) has moved into second place and P4 = (2, 2) into third.
  EXPECT_EQ(a.x2, 2.0);
  EXPECT_EQ(a.y3, 2.0);
  const TJwwEntSld3& b = jg.EntSld3[1];
  // P2 = (1, 0) stays second, and P4 = (3, 3) takes the place of the dropped P3.
  EXPECT_EQ(b.x2, 1.0);
  EXPECT_EQ(b.x3, 3.0);
}

TEST(Store, NormalisesMarksArcsAndTexts) {
  TJGdata jg;
  // Point colour 6 and line colour 4 differ so that the checks show which of the two an entity
  // took: marks and points use 6, arcs use 4.
  jg.A_PCol(6, 0);
  jg.A_Col(4, 0);
  // Size 0 is stored as 1 and code 12 as -3.
  jg.A_Mark(1, 2, 0, 30, 12);
  // A size of 1e-10 still counts as zero. Code -8 also falls back to -3, while -7 in the next call
  // is kept, so -7 is the lowest code checked here that survives.
  jg.A_Mark(1, 2, 1e-10, 30, -8);
  jg.A_Mark(1, 2, 2.5, 30, -7);
  ASSERT_EQ(jg.EntMarkN, 3);
  EXPECT_EQ(jg.EntMark[0].cod, -3);
  EXPECT_EQ(jg.EntMark[0].bai, 1.0);
  EXPECT_EQ(jg.EntMark[0].att.Col, 6);
  EXPECT_EQ(jg.EntMark[1].cod, -3);
  EXPECT_EQ(jg.EntMark[1].bai, 1.0);
  EXPECT_EQ(jg.EntMark[2].cod, -7);
  EXPECT_EQ(jg.EntMark[2].bai, 2.5);

  jg.A_Ten(3, 4);
  EXPECT_EQ(jg.EntPnt[0].att.Col, 6);

  // Flattening 0 is stored as 1, and the axis angle 30 is kept with it. A negative flattening such
  // as -0.5 keeps its sign.
  jg.A_Arc(0, 0, 5, 10, 20, 0, 30);
  jg.A_Arc(0, 0, 5, 10, 20, -0.5, 30);
  ASSERT_EQ(jg.EntArcN, 2);
  EXPECT_EQ(jg.EntArc[0].he, 1.0);
  EXPECT_EQ(jg.EntArc[0].ka, 30.0);
  EXPECT_EQ(jg.EntArc[1].he, -0.5);
  EXPECT_EQ(jg.EntArc[0].att.Col, 4);

  // Text number 12 is stored as 0. The leading blank survives: blanks only matter when the text
  // holds nothing else.
  jg.A_Text(12, 0, 0, 1, 0, u" lead");
  ASSERT_EQ(jg.EntTextN, 1);
  EXPECT_EQ(jg.EntText[0].no, 0);
  EXPECT_EQ(jg.EntText[0].st, u" lead");
}

// A text takes its size from one of two places: a numbered size looks up the loaded tables, and
// size 0 uses the values given to A_Mjs.
TEST(Store, TextsTakeSizeColourFontAndCode) {
  TJGdata jg;
  // The third number of each line belongs to size 3, so that size gets width 4.5 and colour 8. No
  // height is loaded, and the height expected below is 3.
  support::LoadText(jg, u"hcw 1 2 4.5 4 5 6 7 8 9 10\nhcc 1 2 8 4 5 6 7 8 9 10");
  jg.A_Mbs(5);
  jg.A_Font(u"Font A");
  // With a numbered size the other arguments do not reach the stored text: the width is 4.5, not
  // 0.
  jg.A_Mjs(3, 0, 0, 0, 0, 0);
  jg.A_Text(4, 1, 2, 3, 4, u"numbered");
  // Size 0 is the free size, so 1.5, 2.5, 0.5 and colour 9 go into the next text as given.
  jg.A_Mjs(0, 1.5, 2.5, 0.5, 9, 0);
  jg.A_Text(9, 1, 2, 3, 4, u"free");
  ASSERT_EQ(jg.EntTextN, 2);
  const TJwwEntText& a = jg.EntText[0];
  EXPECT_EQ(a.no, 4);
  EXPECT_EQ(a.cc, 5);
  EXPECT_EQ(a.cn, 3);
  EXPECT_EQ(a.mw, 4.5);
  EXPECT_EQ(a.mh, 3.0);
  EXPECT_EQ(a.att.Col, 8);
  EXPECT_EQ(a.fo, u"Font A");
  // The direction (3, 4) is stored as passed and not scaled to unit length.
  EXPECT_EQ(a.y2, 4.0);
  const TJwwEntText& b = jg.EntText[1];
  EXPECT_EQ(b.cn, 0);
  EXPECT_EQ(b.mw, 1.5);
  EXPECT_EQ(b.mh, 2.5);
  EXPECT_EQ(b.md, 0.5);
  EXPECT_EQ(b.att.Col, 9);
}

TEST(Store, DimensionTextDefaultsToTheRoundedLength) {
  struct Case {
    double x2, y2;
    std::u16string m;
    std::u16string text;
  };
  // An empty or blank text is replaced by the distance between the line's points, rounded to ten
  // decimals without trailing zeros: (3, 4) gives 5 and 1/3 gives 0.3333333333. A text with
  // visible characters is kept with its outer blanks.
  const Case cases[] = {{3, 4, u"", u"5"},
                        {1.0 / 3.0, 0, u" \u3000", u"0.3333333333"},
                        {2.00000000005, 0, u"", u"2.0000000001"},
                        {3, 4, u" given ", u" given "}};
  for (const Case& c : cases) {
    TJGdata jg;
    jg.A_Dim(0, 0, c.x2, c.y2, 10, 20, 1, 0, c.m);
    ASSERT_EQ(jg.EntDimN, 1);
    const TJwwEntDim& d = jg.EntDim[0];
    EXPECT_EQ(d.txt.st, c.text);
    // The text inside a dimension gets number 2, although the call passes no number.
    EXPECT_EQ(d.txt.no, 2);
    EXPECT_EQ(d.txt.x1, 10.0);
    EXPECT_EQ(d.lin.x2, c.x2);
    // The line inside a dimension belongs to no curve, so regrouping by curve number cannot pull
    // it into a polyline.
    EXPECT_EQ(d.lin.CrvNo, 0);
  }
}

// The attribute flags and the IPNo value stay in force after an add: the circle gets the same ones
// as the line before it, and the current values are unchanged at the end.
TEST(Store, AddersKeepTheOneEntityValues) {
  TJGdata jg;
  support::LoadText(jg, u"hhp4");
  jg.A_Attr(2);
  jg.A_Line(0, 0, 1, 1);
  jg.A_Circle(0, 0, 1);
  EXPECT_EQ(jg.EntLine[0].att.Attr, 2);
  EXPECT_EQ(jg.EntCirc[0].att.Attr, 2);
  EXPECT_EQ(jg.EntCirc[0].att.IPNo, 4);
  EXPECT_EQ(jg.w_Attr, 2);
  EXPECT_EQ(jg.w_IPNo, 4);
}

// The overloads that take an attribute set use it in place of the current state, with two
// exceptions tested here: the colour of a dimension's text and a solid that loses a corner.
TEST(Store, ExplicitAttributes) {
  TJGdata jg;
  // Gives size 3 the colour 8, which differs from both the explicit colour 7 and the point colour
  // 6.
  support::LoadText(jg, u"hcc 1 2 8 4 5 6 7 8 9 10");
  jg.A_Mjs(3, 0, 0, 0, 0, 0);
  jg.A_PCol(6, 0);
  // The members are, in order, IPNo, LGrp, Lay, Col, Ltp, Wid and Attr. The values are all
  // different, so a mixed-up member shows in the checks.
  const TJwwEntAttr at{11, 12, 13, 7, 14, 15, 16};

  jg.A_Dim(at, 0, 0, 5, 0, 0, 0, 1, 0, u"d");
  ASSERT_EQ(jg.EntDimN, 1);
  const TJwwEntDim& d = jg.EntDim[0];
  EXPECT_EQ(d.att.Col, 7);
  EXPECT_EQ(d.att.IPNo, 11);
  EXPECT_EQ(d.lin.att.Col, 7);
  EXPECT_EQ(d.lin.att.Attr, 16);
  // The text of a dimension takes its colour from size 3 (8), not from the explicit set (7). Its
  // width does come from the set.
  EXPECT_EQ(d.txt.att.Col, 8);
  EXPECT_EQ(d.txt.att.Wid, 15);

  // A text on its own does take the explicit colour 7, even though size 3 is still selected.
  jg.A_Text(at, 0, 0, 0, 1, 0, u"t");
  jg.A_Mark(at, 0, 0, 1, 0, 1);
  ASSERT_EQ(jg.EntTextN, 1);
  EXPECT_EQ(jg.EntText[0].att.Col, 7);
  EXPECT_EQ(jg.EntText[0].att.LGrp, 12);
  // The explicit colour also wins over the current point colour 6.
  EXPECT_EQ(jg.EntMark[0].att.Col, 7);

  // A rejected entity changes nothing.
  jg.A_Circle(at, 0, 0, 0);
  EXPECT_EQ(jg.EntCircN, 0);
  // The dimension, the text and the mark; the circle of radius 0 added nothing.
  EXPECT_EQ(jg.EntN, 3);

  // A four-point solid reduced to three points keeps the current state.
  jg.A_Solid4(at, 0, 0, 0, 0, 1, 0, 1, 1);
  ASSERT_EQ(jg.EntSld3N, 1);
  // Colour 1 is the current line colour, so the explicit 7 was not passed on to the triangle.
  EXPECT_EQ(jg.EntSld3[0].att.Col, 1);
  jg.A_Solid4(at, 0, 0, 1, 0, 1, 1, 0, 1);
  ASSERT_EQ(jg.EntSld4N, 1);
  EXPECT_EQ(jg.EntSld4[0].att.Col, 7);
  EXPECT_EQ(jg.EntSld4[0].att.Lay, 13);
}

// The explicit attributes and the text may lie in the array that the new
// entity makes grow (the 1001st element moves the first thousand).
TEST(Store, ArgumentsInsideTheGrowingArray) {
  TJGdata jg;
  const TJwwEntAttr at{1, 2, 3, 4, 5, 6, 7};
  // The text is meant to be too long for the string's internal buffer, so its characters lie on
  // the heap and a stale reference after the move is more likely to show.
  for (int i = 0; i < 1000; ++i) jg.A_Text(at, 0, 0, 0, 1, 0, u"a text longer than small");
  // Both arguments refer to element 999, whose storage is replaced during this very call. The
  // adder has to take their values before the array grows.
  jg.A_Text(jg.EntText[999].att, 0, 0, 0, 1, 0, jg.EntText[999].st);
  ASSERT_EQ(jg.EntTextN, 1001);
  // The array grows in steps of a thousand, so its size runs ahead of the number of stored texts.
  // Loops over a store must use the counter, here EntTextN.
  EXPECT_EQ(jg.EntText.size(), 2000u);
  EXPECT_EQ(jg.EntText[1000].st, u"a text longer than small");
  EXPECT_EQ(jg.EntText[1000].att.Attr, 7);
  EXPECT_EQ(jg.EntNo[1000].no, 1000);
}

// Each setter on an object that read the host's attributes: colour 5, line
// type 4, width 7, the free text size 1.5 2.5 0.5 in colour 3, font "Host".
struct SetterCase {
  const char* name;
  std::function<void(TJGdata&)> call;
  // Looks only at the members that the setter is meant to change.
  std::function<void(const TJGdata&)> expect;
};

// Where a last argument of 1 appears, the value is in the program's numbering and is converted:
// colour 10 becomes 101 and line type 19 becomes 31. For the attribute flags, 31 is 16+8+4+2+1 and
// loses the 8, giving 23; -1 has every bit set and ends at 23 as well; 32 lies outside the bits
// that are kept and gives 0.
const SetterCase kSetterCases[] = {
    {"width -1 is the host's", [](TJGdata& g) { g.A_Wid(-1); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Wid, 7); }},
    {"width above 30000 is 0", [](TJGdata& g) { g.A_Wid(30001); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Wid, 0); }},
    {"width 30000 stays", [](TJGdata& g) { g.A_Wid(30000); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Wid, 30000); }},
    {"width -2 is 0", [](TJGdata& g) { g.A_Wid(-2); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Wid, 0); }},
    {"text size 11 is the host's free size", [](TJGdata& g) { g.A_Mjs(11, 9, 9, 9, 9, 0); },
     [](const TJGdata& g) {
       // The size is stored as 0, and the 9s in the call are ignored in favour of the values read
       // from the host.
       EXPECT_EQ(g.w_Mjs, 0);
       EXPECT_EQ(g.w_MjsW, 1.5);
       EXPECT_EQ(g.w_MjsD, 0.5);
       EXPECT_EQ(g.w_MjsC, 3);
       // The display colour follows the text colour, so it must match what GetColorDisp returns
       // for colour 3.
       EXPECT_EQ(g.aCol, TJGdata::GetColorDisp(3));
     }},
    {"text colour in the program's numbering", [](TJGdata& g) { g.A_Mjs(0, 4, 4, 4, 10, 1); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_MjsC, 101); }},
    {"RGB parts outside 0..255 count as 0", [](TJGdata& g) { g.A_SColRGB(300, -1, 1); },
     [](const TJGdata& g) {
       // 300 and -1 both count as 0, and the third part, 1, lands in the highest byte: 1 * 65536.
       EXPECT_EQ(g.w_SlCol, 65536);
       EXPECT_EQ(g.aSCol, 65536);
     }},
    {"solid colour 0xFFFFFF stays", [](TJGdata& g) { g.A_SCol(16777215); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_SlCol, 16777215); }},
    {"solid colour above 0xFFFFFF is 0", [](TJGdata& g) { g.A_SCol(16777216); },
     [](const TJGdata& g) {
       EXPECT_EQ(g.w_SlCol, 0);
       EXPECT_EQ(g.aSCol, 0);
     }},
    {"font <> is the host's", [](TJGdata& g) { g.A_Font(u"<>"); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Font, u"Host"); }},
    {"an empty font is the host's, after another",
     [](TJGdata& g) {
       // Another font is set first, so the check proves that the host's name is restored and not
       // merely left in place.
       g.A_Font(u"Own");
       g.A_Font(u"");
     },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Font, u"Host"); }},
    {"colour 0 in the program's numbering is the host's", [](TJGdata& g) { g.A_Col(0, 1); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Col, 5); }},
    {"colour 10 in the program's numbering is 101", [](TJGdata& g) { g.A_Col(10, 1); },
     [](const TJGdata& g) {
       EXPECT_EQ(g.w_Col, 101);
       // Colour 101 gives display colour 0 here.
       EXPECT_EQ(g.aCol, 0);
     }},
    {"colour 3 shows green", [](TJGdata& g) { g.A_Col(3, 0); },
     [](const TJGdata& g) { EXPECT_EQ(g.aCol, 0x00C000); }},
    {"line type 19 in the program's numbering is 31", [](TJGdata& g) { g.A_Ltp(19, 1); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Ltp, 31); }},
    {"line type 19 as it stands", [](TJGdata& g) { g.A_Ltp(19, 0); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Ltp, 19); }},
    {"point colour -4 in the program's numbering is the host's",
     [](TJGdata& g) { g.A_PCol(-4, 1); }, [](const TJGdata& g) { EXPECT_EQ(g.w_PtCol, 5); }},
    {"cc value 9 is 0", [](TJGdata& g) { g.A_Mbs(9); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Mbs, 0); }},
    {"group and layer as they stand",
     [](TJGdata& g) {
       // Neither value is limited to a range, so out-of-range numbers are stored unchanged.
       g.A_LGrp(99);
       g.A_Lay(-3);
     },
     [](const TJGdata& g) {
       EXPECT_EQ(g.w_LGrp, 99);
       EXPECT_EQ(g.w_Lay, -3);
     }},
    // Bit 8 only counts without bit 16.
    {"attributes 24", [](TJGdata& g) { g.A_Attr(24); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Attr, 16); }},
    {"attributes 31", [](TJGdata& g) { g.A_Attr(31); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Attr, 23); }},
    {"attributes 12", [](TJGdata& g) { g.A_Attr(12); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Attr, 12); }},
    {"attributes 32", [](TJGdata& g) { g.A_Attr(32); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Attr, 0); }},
    {"attributes 8", [](TJGdata& g) { g.A_Attr(8); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Attr, 8); }},
    {"attributes -1", [](TJGdata& g) { g.A_Attr(-1); },
     [](const TJGdata& g) { EXPECT_EQ(g.w_Attr, 23); }},
};

TEST(Store, Setters) {
  for (const SetterCase& c : kSetterCases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    // Has to come before the setter, since the fallbacks to the host's values read what this text
    // loads.
    support::LoadText(jg, u"lc5\nlt4\nlw7\ncn0 1.5 2.5 0.5 3\ncn$Host");
    c.call(jg);
    c.expect(jg);
  }
}

// Setters leave the writer's first-time flags alone: a command after a
// setter is compared with the value the setter stored.
TEST(Store, SettersLeaveTheWriterFlags) {
  TJGdata jg;
  jg.S_Init();
  // The stored colour is now 3, but nothing has been written yet, so the first-time flag must
  // still be set.
  jg.A_Col(3, 0);
  EXPECT_TRUE(jg.w_FlgCol);
  // Written although it equals the stored colour, because the flag is still set.
  jg.S_Col(3, 0);
  EXPECT_EQ(jg.t_MemN, 1);
  jg.A_Col(3, 0);
  // The flag is used up by now, so the equal colour is dropped and the buffer keeps its one line.
  jg.S_Col(3, 0);
  EXPECT_EQ(jg.t_MemN, 1);
}

// Counters that input advances stop at the largest int instead of wrapping
// (undefined behaviour: the sanitizer build stops at the overflow). A full
// store or buffer takes nothing more and stays as it was.
constexpr int kMax = std::numeric_limits<int>::max();

// The counters are set directly while the arrays stay empty. An adder that went on regardless
// would overflow the counter or index far outside its array.
TEST(Store, CountersStopAtTheLargestInt) {
  const struct {
    const char* name;
    void (*fill)(TJGdata&);  // brings one counter to the largest int
    void (*step)(TJGdata&);  // input that advances it
    void (*expect)(const TJGdata&);
  } cases[] = {
      {"a polyline after the largest curve number", [](TJGdata& g) { g.w_CrvNo = kMax; },
       [](TJGdata& g) { support::LoadText(g, u"pl\n0 0 1 0\n1 0 2 0\n#\npl\n2 0 3 0\n#"); },
       [](const TJGdata& g) {
         EXPECT_EQ(g.w_CrvNo, kMax);
         ASSERT_EQ(g.EntLineN, 3);
         // Both polylines end up with the same number, as there is no higher one to give the
         // second.
         for (int i = 0; i < 3; ++i) EXPECT_EQ(g.EntLine[i].CrvNo, kMax);
       }},
      {"an indicated point after the largest count", [](TJGdata& g) { g.IPointN = kMax; },
       [](TJGdata& g) { support::LoadText(g, u"hp1 5 6\nhp2 7 8"); },
       [](const TJGdata& g) {
         EXPECT_EQ(g.IPointN, kMax);
         // Only the count stops. The point's number selects its slot, so the coordinates are still
         // recorded.
         EXPECT_TRUE(g.IPoints[2].flg);
         EXPECT_EQ(g.IPoints[2].x, 7.0);
       }},
      {"a line read into a full order table", [](TJGdata& g) { g.EntN = kMax; },
       [](TJGdata& g) { support::LoadText(g, u"0 0 1 0\npt 1 1"); },
       [](const TJGdata& g) {
         EXPECT_EQ(g.EntN, kMax);
         EXPECT_EQ(g.EntLineN, 0);
         // The point after the line is dropped as well, so reading goes on without storing
         // anything.
         EXPECT_EQ(g.EntPntN, 0);
       }},
      {"a line added to a full order table", [](TJGdata& g) { g.EntN = kMax; },
       [](TJGdata& g) { g.A_Line(0, 0, 1, 0); },
       [](const TJGdata& g) {
         EXPECT_EQ(g.EntN, kMax);
         EXPECT_EQ(g.EntLineN, 0);
       }},
      {"an order entry set by hand into a full table", [](TJGdata& g) { g.EntN = kMax; },
       [](TJGdata& g) { g.SetEntNo(kEntLine, 0); },
       [](const TJGdata& g) { EXPECT_EQ(g.EntN, kMax); }},
      {"a command into a full buffer", [](TJGdata& g) { g.t_MemN = kMax; },
       [](TJGdata& g) {
         // Covers both ways into the buffer, a drawing command and a raw line.
         g.S_Line(0, 0, 1, 0);
         g.SendMem(u"x");
       },
       [](const TJGdata& g) {
         EXPECT_EQ(g.t_MemN, kMax);
         EXPECT_TRUE(g.t_Mem.empty());
       }},
      {"a polyline segment into a full list", [](TJGdata& g) { g.t_PLineN = kMax; },
       [](TJGdata& g) { g.S_PLineSet(0, 0, 1, 0); },
       [](const TJGdata& g) {
         EXPECT_EQ(g.t_PLineN, kMax);
         EXPECT_TRUE(g.t_PLine.empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata jg;
    // The counter has to be forced before the step runs, as each case starts from a fresh object.
    c.fill(jg);
    c.step(jg);
    c.expect(jg);
  }
}

}  // namespace
