// Sending the entity store back: attribute commands per entity, overrides,
// polyline regrouping, the Escape key, and a round trip through a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "platform/Keyboard.h"
#include "tests/TestSupport.h"

namespace {

using support::BufferedLines;

// The defaults stand for a plain entity: line type 1, width 0 and no flags. IPNo keeps the value
// that TJwwEntAttr starts with.
TJwwEntAttr At(int lgrp, int lay, int col, int ltp = 1, int wid = 0, int attr = 0) {
  TJwwEntAttr a;
  a.LGrp = lgrp;
  a.Lay = lay;
  a.Col = col;
  a.Ltp = ltp;
  a.Wid = wid;
  a.Attr = attr;
  return a;
}

// Stores one entity the way the reader does: order-table entry first.
template <class T>
T& Put(TJGdata& jg, int kind, int& count, JwwArray<T>& arr, const TJwwEntAttr& at) {
  // The entry takes the count before it is raised, which is the index of the element added below.
  jg.EntNo.push_back(TJwwEntNo{kind, count});
  ++jg.EntN;
  ++count;
  // Brings the array to exactly the counted length, so that back() is the new element.
  arr.resize(count);
  arr.back().att = at;
  // The reference is good only until the next Put of the same kind, which may move the array.
  return arr.back();
}

// Writes straight into the store, so the adders' checks and normalisations do not apply and any
// curve number, even a negative one, can be stored.
void Line(TJGdata& jg, const TJwwEntAttr& at, int crv, double x1, double y1, double x2, double y2) {
  TJwwEntLine& e = Put(jg, kEntLine, jg.EntLineN, jg.EntLine, at);
  e.CrvNo = crv;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
}

void Circle(TJGdata& jg, const TJwwEntAttr& at, double cx, double cy, double cr) {
  TJwwEntCircle& e = Put(jg, kEntCirc, jg.EntCircN, jg.EntCirc, at);
  e.cx = cx, e.cy = cy, e.cr = cr;
}

// Everything but the attributes, size number, cc value and text is fixed, which is why the
// expected lines keep repeating "2.5 3 0.5", the font F and "ch 1 2 1 0".
TJwwEntText& Text(TJGdata& jg, const TJwwEntAttr& at, int cn, int cc, const std::u16string& st) {
  TJwwEntText& e = Put(jg, kEntText, jg.EntTextN, jg.EntText, at);
  e.cn = cn, e.cc = cc, e.mw = 2.5, e.mh = 3, e.md = 0.5;
  e.x1 = 1, e.y1 = 2, e.x2 = 1, e.y2 = 0;
  e.fo = u"F";
  e.st = st;
  return e;
}

// The points are fixed at (0, 0) and (1, 2), which comes out as "sl 0 0 1 2".
TJwwEntSld2& Solid2(TJGdata& jg, const TJwwEntAttr& at, int color) {
  TJwwEntSld2& e = Put(jg, kEntSld2, jg.EntSld2N, jg.EntSld2, at);
  e.Color = color;
  e.x1 = 0, e.y1 = 0, e.x2 = 1, e.y2 = 2;
  return e;
}

struct EntAllCase {
  const char* name;
  std::function<void(TJGdata&)> setup;  // fills the store and the header values
  std::function<void(TJGdata&)> send;   // S_EntAll or S_EntAllp with overrides
  // The whole expected buffer, including any line that the setup itself sent.
  std::vector<std::string> lines;
};

void RunCases(const std::vector<EntAllCase>& cases) {
  for (const EntAllCase& c : cases) {
    TJGdata jg;
    // Runs before the setup, because some setups already send commands. It also sets the
    // first-time flags, so the first entity writes its attribute commands even where they equal
    // the defaults.
    jg.S_Init();
    c.setup(jg);
    c.send(jg);
    EXPECT_EQ(BufferedLines(jg), c.lines) << c.name;
  }
}

// The arguments are, in order, layer group, layer, colour, line type, width, text colour, cc value
// and RGB value of solids; -1 keeps what each entity has stored. The lambda copies them, so it may
// outlive this call.
auto All(int a1 = -1, int a2 = -1, int a3 = -1, int a4 = -1, int a5 = -1, int a6 = -1, int a7 = -1,
         int a8 = -1) {
  return [=](TJGdata& jg) { jg.S_EntAll(a1, a2, a3, a4, a5, a6, a7, a8); };
}

// Takes the same arguments as All, but sends through S_EntAllp, which gathers lines of one curve
// into a polyline block.
auto AllP(int a1 = -1, int a2 = -1, int a3 = -1, int a4 = -1, int a5 = -1, int a6 = -1, int a7 = -1,
          int a8 = -1) {
  return [=](TJGdata& jg) { jg.S_EntAllp(a1, a2, a3, a4, a5, a6, a7, a8); };
}

// Line A (no curve), B (curve 1), circle K, D (curve 1), E (curve 2 in
// another layer, with a mark).
void CurveStore(TJGdata& jg) {
  Line(jg, At(0, 0, 1), 0, 0, 0, 1, 0);
  Line(jg, At(0, 0, 1), 1, 1, 0, 2, 0);
  // Stands between the two lines of curve 1, so regrouping has to bring those together across
  // another entity.
  Circle(jg, At(0, 0, 1), 5, 5, 1);
  Line(jg, At(0, 0, 1), 1, 2, 0, 3, 0);
  // Another layer and a flag make this line write commands of its own, which shows on which side
  // of "pl" each of them goes.
  Line(jg, At(0, 3, 1, 1, 0, 1), 2, 3, 0, 4, 0);
}

// What S_EntAll and S_EntAllp write for that store.
const std::vector<std::string> kCurveStoreAll = {"lg0",     "ly0",     "lc1",      "lt1",
                                                 "0 0 1 0", "1 0 2 0", "ci 5 5 1", "2 0 3 0",
                                                 "ly3",     "z1",      "3 0 4 0",  "ly0"};
// Line A and the circle go first, then curves 1 and 2. The layer command comes before "pl" and the
// flag command after it. The last "ly0" returns to the current layer; "lg0" is not repeated
// because that group never changed.
const std::vector<std::string> kCurveStoreAllP = {
    "lg0",     "ly0", "lc1", "lt1", "0 0 1 0", "ci 5 5 1", "pl", "1 0 2 0",
    "2 0 3 0", "#",   "ly3", "pl",  "z1",      "3 0 4 0",  "#",  "ly0"};

TEST(EntAll, EveryKindWithItsAttributeCommands) {
  const auto store = [](TJGdata& jg) {
    // With WidF set, width commands are written; the cases that leave it unset expect none. Zusun
    // accounts for the "bz" at the head of the output.
    jg.WidF = true;
    jg.Zusun = true;
    // Flag 1 is written as "z1". Further down, flag 2 gives "z2" and flag 4 gives "z3".
    Line(jg, At(1, 2, 3, 2, 5, 1), 0, 0, 0, 10, 0);
    Circle(jg, At(1, 2, 3, 2, 5), 5, 5, 2.5);
    TJwwEntArc& a = Put(jg, kEntArc, jg.EntArcN, jg.EntArc, At(1, 2, 4, 2, 5));
    a.cx = 0, a.cy = 0, a.cr = 3, a.sa = 10, a.ea = 200, a.he = 0.5, a.ka = 30;
    // A text writes no line colour, line type or width: 7 and 9 appear nowhere in the output, and
    // colour 6 goes into the free size command instead.
    Text(jg, At(1, 2, 6, 7, 9, 4), 0, 3, u"テキスト");
    TJwwEntPnt& p = Put(jg, kEntPnt, jg.EntPntN, jg.EntPnt, At(1, 2, 6, 7, 5));
    p.px = 1, p.py = 1;
    // Has the same colour as the point before it, so "pn6" is not written a second time.
    TJwwEntMark& m = Put(jg, kEntMark, jg.EntMarkN, jg.EntMark, At(1, 2, 6, 7, 5));
    m.px = 2, m.py = 2, m.bai = 1.5, m.ang = 45, m.cod = 3;
    // Only the group, layer and flags of the dimension itself are used; its colour, line type and
    // width of 9 are not. "ly2" is written again although the layer number is the same, because
    // the group changed.
    TJwwEntDim& d = Put(jg, kEntDim, jg.EntDimN, jg.EntDim, At(4, 2, 9, 9, 9, 2));
    // Colour 5 and line type 3 of the inner line are written. Its group and layer 0 are ignored,
    // and width 5 is still in force from the earlier lines.
    d.lin.att = At(0, 0, 5, 3, 5);
    d.lin.x2 = 30, d.lin.y2 = 40;
    // Colour 2 is not written, as size 3 goes out as a bare "cn3". The cc value and the font match
    // the earlier text and are left out too.
    d.txt.att = At(0, 0, 2);
    d.txt.no = 2, d.txt.cc = 3, d.txt.cn = 3, d.txt.mw = 3, d.txt.mh = 3;
    d.txt.x1 = 15, d.txt.y1 = 20, d.txt.x2 = 1, d.txt.fo = u"F", d.txt.st = u"50";
    // Must leave no trace: not even its group, layer or colour 9 may appear in the output.
    Put(jg, kEntBlk, jg.EntBlkN, jg.EntBlk, At(9, 9, 9)).nam = u"blk";
    // Solids write no line type: type 3 is in force here and type 1 is stored, yet no "lt1"
    // follows.
    Solid2(jg, At(4, 2, 7, 1, 6), 0);
    // Colour 10 carries the RGB value with it, as "lc10 255". Width 7 is not written for this
    // solid or the next, unlike width 6 of the two-point solid before them.
    TJwwEntSld3& s3 = Put(jg, kEntSld3, jg.EntSld3N, jg.EntSld3, At(4, 2, 10, 1, 7));
    s3.Color = 255, s3.x2 = 1, s3.x3 = 1, s3.y3 = 1;
    TJwwEntSld4& s4 = Put(jg, kEntSld4, jg.EntSld4N, jg.EntSld4, At(4, 2, 10, 1, 7));
    s4.Color = 255, s4.x2 = 2, s4.x3 = 2, s4.y3 = 1, s4.y4 = 1;
    // The colour number is still 10, but the RGB value differs, so the colour command has to be
    // written again.
    TJwwEntSldC& sc = Put(jg, kEntSldC, jg.EntSldCN, jg.EntSldC, At(4, 2, 10));
    sc.Color = 65280, sc.cr = 5, sc.he = 1, sc.da = 90, sc.fl = 5;
    // Here the width is written again, as "lw8", while the colour matches the previous solid and
    // is left out.
    TJwwEntSldC& se = Put(jg, kEntSldE, jg.EntSldEN, jg.EntSldE, At(4, 2, 10, 1, 8));
    se.Color = 65280, se.cr = 5, se.he = 0.5, se.ka = 10, se.da = 180, se.fl = 100;
    TJwwEntSldD& so = Put(jg, kEntSldO, jg.EntSldON, jg.EntSldO, At(4, 2, 3));
    so.cr = 5, so.he = 1, so.da = 360, so.ri = 2;
    TJwwEntSldD& sg = Put(jg, kEntSldG, jg.EntSldGN, jg.EntSldG, At(4, 2, 3));
    sg.cx = 1, sg.cr = 5, sg.he = 1, sg.da = 360, sg.ri = 2;
    // The closing commands return to this group and layer. Group 4 is already in force, so only
    // "ly1" is written.
    jg.CurLGrp = 4;
    jg.CurLay = 1;
  };
  RunCases({{"store order, commands only where they change",
             store,
             All(),
             {"bz",
              "lg1",
              "ly2",
              "lc3",
              "lt2",
              "lw5",
              "z1",
              "0 0 10 0",
              "ci 5 5 2.5",
              "lc4",
              "ci 0 0 3 10 200 0.5 30",
              "cn0 2.5 3 0.5 6",
              "cc3",
              "cn\"$F",
              "z3",
              "ch 1 2 1 0 \"テキスト",
              "pn6",
              "pt 1 1",
              "pt 2 2 1.5 45 3",
              "lg4",
              "ly2",
              "lc5",
              "lt3",
              "cn3",
              "z2",
              "msg",
              "0 0 30 40",
              "cs 15 20 1 0 \"50",
              "lc7",
              "lw6",
              "sl 0 0 1 2",
              "lc10 255",
              "sl 0 0 1 0 1 1",
              "sl 0 0 2 0 2 1 0 1",
              "lc10 65280",
              "sc 0 0 5 1 0 0 90 5",
              "lw8",
              "se 0 0 5 0.5 10 0 180 100",
              "lc3",
              "so 0 0 5 1 0 0 360 2",
              "sg 1 0 5 1 0 0 360 2",
              "ly1"}}});
}

// Where an override replaces part of a command, the rest still comes from the stored entity. A
// text of size 3 and colour 2 with text colour 5 goes out as "cn0 2.5 3 0.5 5", because "cn3"
// alone has no place for a colour.
TEST(EntAll, Overrides) {
  RunCases({
      {"layer group 16 or -1 keeps the stored one",
       [](TJGdata& jg) {
         Line(jg, At(2, 0, 1), 0, 0, 0, 1, 0);
         // The layer is the same as before, but a new group makes its command necessary again. The
         // closing commands then go back to group 0 and layer 0.
         Line(jg, At(3, 0, 1), 0, 0, 0, 1, 0);
       },
       All(16, -1),
       {"lg2", "ly0", "lc1", "lt1", "0 0 1 0", "lg3", "ly0", "0 0 1 0", "lg0", "ly0"}},
      {"layer group and layer 0 put everything there",
       [](TJGdata& jg) {
         // Unlike -1, 0 is a real override, so groups 2 and 3 and layers 5 and 6 all disappear
         // from the output.
         Line(jg, At(2, 5, 1), 0, 0, 0, 1, 0);
         Line(jg, At(3, 6, 1), 0, 0, 0, 1, 0);
       },
       All(0, 0),
       {"lg0", "ly0", "lc1", "lt1", "0 0 1 0", "0 0 1 0"}},
      {"a negative colour other than -1 is used as it is",
       [](TJGdata& jg) { Line(jg, At(0, 0, 4), 0, 0, 0, 1, 0); },
       All(-1, -1, -2, 7),
       {"lg0", "ly0", "lc-2", "lt7", "0 0 1 0"}},
      {"width override goes through the width normalisation",
       [](TJGdata& jg) {
         jg.WidF = true;
         // The stored width 3 gives way to the override -5, which is written as 0.
         Line(jg, At(0, 0, 1, 1, 3), 0, 0, 0, 1, 0);
       },
       All(-1, -1, -1, -1, -5),
       {"lg0", "ly0", "lc1", "lt1", "lw0", "0 0 1 0"}},
      {"points take the colour override as point colour",
       [](TJGdata& jg) {
         TJwwEntPnt& p = Put(jg, kEntPnt, jg.EntPntN, jg.EntPnt, At(0, 0, 6));
         p.px = 1;
       },
       All(-1, -1, 2),
       {"lg0", "ly0", "pn2", "pt 1 0"}},
      {"a text colour override always writes the free size",
       [](TJGdata& jg) { Text(jg, At(0, 0, 2), 3, 4, u"t"); },
       All(-1, -1, -1, -1, -1, 5),
       {"lg0", "ly0", "cn0 2.5 3 0.5 5", "cc4", "cn\"$F", "ch 1 2 1 0 \"t"}},
      {"a cc override is normalised",
       [](TJGdata& jg) { Text(jg, At(0, 0, 2), 3, 4, u"t"); },
       All(-1, -1, -1, -1, -1, -1, 9),
       {"lg0", "ly0", "cn3", "cc0", "cn\"$F", "ch 1 2 1 0 \"t"}},
      {"solid colour kept: RGB value or plain colour",
       [](TJGdata& jg) {
         Solid2(jg, At(0, 0, 10), 255);
         // With a colour other than 10 the RGB value 255 has no effect and only "lc4" is written.
         Solid2(jg, At(0, 0, 4), 255);
       },
       All(),
       {"lg0", "ly0", "lc10 255", "sl 0 0 1 2", "lc4", "sl 0 0 1 2"}},
      {"solid colour 10 takes the RGB override",
       [](TJGdata& jg) { Solid2(jg, At(0, 0, 10), 255); },
       All(-1, -1, 10, -1, -1, -1, -1, 65280),
       {"lg0", "ly0", "lc10 65280", "sl 0 0 1 2"}},
      {"any other colour override is a plain colour for solids",
       [](TJGdata& jg) { Solid2(jg, At(0, 0, 10), 255); },
       All(-1, -1, 3, -1, -1, -1, -1, 65280),
       {"lg0", "ly0", "lc3", "sl 0 0 1 2"}},
  });
}

// Only curve numbers above 0 form blocks, which follow in ascending number after everything else.
TEST(EntAll, RegroupsPolylinesByCurve) {
  RunCases({
      {"plain segments without regrouping", CurveStore, All(), kCurveStoreAll},
      {"curves last, one block each, commands of the first line before pl, marks after", CurveStore,
       AllP(), kCurveStoreAllP},
      {"curve numbers without lines write nothing; a single line is still a block",
       [](TJGdata& jg) {
         Line(jg, At(0, 0, 1), 3, 0, 0, 1, 0);
         Line(jg, At(0, 0, 1), 1, 1, 0, 2, 0);
         // A negative number marks no curve, so this line goes out first as a plain segment. The
         // blocks of curves 1 and 3 follow, and number 2 leaves no empty block.
         Line(jg, At(0, 0, 1), -4, 2, 0, 3, 0);
         Line(jg, At(0, 0, 1), 3, 3, 0, 4, 0);
       },
       AllP(),
       {"lg0", "ly0", "lc1", "lt1", "2 0 3 0", "pl", "1 0 2 0", "#", "pl", "0 0 1 0", "3 0 4 0",
        "#"}},
      {"changed commands of later lines come inside the block",
       [](TJGdata& jg) {
         Line(jg, At(0, 0, 1), 1, 0, 0, 1, 0);
         // The colour command has to stand between the segments, directly before the one it
         // applies to, since both lines share a block.
         Line(jg, At(0, 0, 2), 1, 1, 0, 2, 0);
       },
       AllP(),
       {"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "lc2", "1 0 2 0", "#"}},
      {"a block insertion writes nothing at all",
       [](TJGdata& jg) { Put(jg, kEntBlk, jg.EntBlkN, jg.EntBlk, At(5, 5, 5)).nam = u"b"; },
       AllP(),
       {"lg0", "ly0"}},
      {"empty store: the closing commands, when they pass the send test",
       [](TJGdata& jg) {
         // An empty store still writes the closing commands, here with the current values 2 and 3
         // in place of 0.
         jg.CurLGrp = 2;
         jg.CurLay = 3;
       },
       All(),
       {"lg2", "ly3"}},
      {"empty store after those commands were sent",
       [](TJGdata& jg) {
         // These two calls already put both lines into the buffer. The closing commands find the
         // same values in force and add nothing, so each line appears once.
         jg.S_LGrp(0);
         jg.S_Lay(0);
       },
       AllP(),
       {"lg0", "ly0"}},
  });
}

// Order-table entries appended by hand that name no element of their kind
// (past its count, negative, a kind with no elements) are passed over; the
// rest of the store goes out as without them.
TEST(EntAll, EntriesNamingNoElementArePassedOver) {
  const auto store = [](TJGdata& jg) {
    CurveStore(jg);
    // The store holds four lines, numbers 0 to 3, so 4 is the first number past the end.
    jg.SetEntNo(kEntLine, 4);
    jg.SetEntNo(kEntLine, -1);
    // The only circle has number 0.
    jg.SetEntNo(kEntCirc, 1);
    // There are no texts at all, so even number 0 names nothing.
    jg.SetEntNo(kEntText, 0);
    jg.SetEntNo(kEntSldG, 1000000);
  };
  RunCases({
      {"one by one", store, All(), kCurveStoreAll},
      {"curves regrouped", store, AllP(), kCurveStoreAllP},
  });
}

// Lines with curve numbers scattered over a large store come out as one
// block per curve, in store order within each, after everything else.
TEST(EntAll, RegroupingOfAScatteredStore) {
  TJGdata jg;
  jg.S_Init();
  constexpr int kCurves = 40;
  // The seed is fixed and the generator is written out here, so the store is the same on every
  // platform and in every run.
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t n) {
    // Unsigned arithmetic wraps around by definition, which this generator relies on.
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the remainder is taken.
    return (seed >> 8) % n;
  };
  std::vector<std::string> plain;
  // Indexed directly by curve number; slot 0 stays unused.
  std::vector<std::vector<std::string>> curves(kCurves + 1);
  for (int i = 0; i < 5000; ++i) {
    const double x = i;
    const std::string seg = std::to_string(i) + " 0 " + std::to_string(i) + " 1";
    // About one entity in ten is a circle, so the curves are also interrupted by another kind.
    if (next(10) == 0) {
      Circle(jg, At(0, 0, 1), x, 0, 1);
      plain.push_back("ci " + std::to_string(i) + " 0 1");
      continue;
    }
    // Curve 7 stays empty; -1 and 0 are plain segments.
    int crv = static_cast<int>(next(kCurves + 2)) - 1;
    // Leaves a gap in the numbers, for which no block may appear.
    if (crv == 7) crv = 0;
    Line(jg, At(0, 0, 1), crv, x, 0, x, 1);
    if (crv > 0) {
      curves[crv].push_back(seg);
    } else {
      plain.push_back(seg);
    }
  }
  std::vector<std::string> expected = {"lg0", "ly0", "lc1", "lt1"};
  // The first entity writes the attribute commands before its own line.
  expected.insert(expected.end(), plain.begin(), plain.end());
  for (int k = 1; k <= kCurves; ++k) {
    // Mirrors the writer, which puts out no "pl" and "#" for a number without lines.
    if (curves[k].empty()) continue;
    expected.push_back("pl");
    expected.insert(expected.end(), curves[k].begin(), curves[k].end());
    expected.push_back("#");
  }
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  const std::vector<std::string> got = BufferedLines(jg);
  // A wrong number of lines stops the test here, before the long lists are compared.
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(got, expected);
}

TEST(EntAll, RegroupingKeepsOrderAcrossLargeCurveNumbers) {
  // Curve numbers on both sides of 2^16 and up to the largest int, enough
  // lines for the bulk sort: blocks in ascending number, lines in store order.
  TJGdata jg;
  jg.S_Init();
  // Deliberately not sorted, so neither the order in the array nor the order of first use can pass
  // for the ascending order expected below.
  const int numbers[] = {2147483647, 65536, 1, 131073, 65535, 2000000000, 65537, 3};
  std::vector<std::vector<std::string>> curves(std::size(numbers));
  Line(jg, At(0, 0, 1), 0, -1, 0, -1, 1);  // a plain segment first, with the attributes
  for (int i = 0; i < 20000; ++i) {
    // 7 and 8 share no factor, so consecutive lines run through the eight slots, and i / 13 shifts
    // the pattern every 13 lines. For example, i = 0, 1, 2 give slots 0, 7, 6, and i = 13 gives 92
    // % 8 = 4.
    const std::size_t k = (i * 7 + i / 13) % std::size(numbers);
    Line(jg, At(0, 0, 1), numbers[k], i, 0, i, 1);
    curves[k].push_back(std::to_string(i) + " 0 " + std::to_string(i) + " 1");
  }
  std::vector<std::string> expected = {"lg0", "ly0", "lc1", "lt1", "-1 0 -1 1"};
  // The same numbers as above in ascending order. A number added to one list has to be added to
  // the other.
  for (const int n : {1, 3, 65535, 65536, 65537, 131073, 2000000000, 2147483647}) {
    // Finds the slot under which the segments of this number were collected.
    const std::size_t k = std::find(std::begin(numbers), std::end(numbers), n) - numbers;
    expected.push_back("pl");
    expected.insert(expected.end(), curves[k].begin(), curves[k].end());
    expected.push_back("#");
  }
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(BufferedLines(jg), expected);
}

// Curve numbers already ascending in store order (as the reader numbers
// them), and the same with one line out of order at the very end or the very
// start: each curve one block, lines in store order, blocks ascending.
TEST(EntAll, RegroupingOfCurvesInStoreOrder) {
  const struct {
    const char* what;
    int first;  // curve number of an extra first line; 0: none
    int last;   // curve number of an extra last line; 0: none
  } cases[] = {
      {"ascending throughout", 0, 0},
      {"a lower number last", 0, 2},
      {"a higher number first", 9000, 0},
      {"both", 9000, 2},
  };
  for (const auto& c : cases) {
    TJGdata jg;
    jg.S_Init();
    // A std::map walks its keys in ascending order, which is the order expected of the blocks.
    std::map<int, std::vector<std::string>> curves;
    std::vector<std::string> plain;
    // Goes into the coordinates of each line, so every segment has its own text and any change of
    // order shows.
    int x = 0;
    const auto add = [&](int crv) {
      Line(jg, At(0, 0, 1), crv, x, 0, x, 1);
      const std::string seg = std::to_string(x) + " 0 " + std::to_string(x) + " 1";
      (crv > 0 ? curves[crv] : plain).push_back(seg);
      ++x;
    };
    // 9000 is above every number the loop gives out (the highest is 3000), so this curve stands
    // first in the store but must come last in the output.
    if (c.first) add(c.first);
    // Two-line curves 1, 2, 3, ... with a plain segment after every third.
    for (int i = 0; i < 6000; ++i) {
      add(i / 2 + 1);
      // The first plain segment follows i = 2 and so falls between the two lines of curve 2, which
      // must still end up in one block.
      if (i % 3 == 2) add(0);
    }
    // Curve 2 already has its two lines, so this one has to join them as the third, far from where
    // they were stored.
    if (c.last) add(c.last);
    std::vector<std::string> expected = {"lg0", "ly0", "lc1", "lt1"};
    expected.insert(expected.end(), plain.begin(), plain.end());
    for (const auto& [crv, segs] : curves) {
      expected.push_back("pl");
      expected.insert(expected.end(), segs.begin(), segs.end());
      expected.push_back("#");
    }
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(BufferedLines(jg), expected) << c.what;
  }
}

// Holds the Escape key for one test.
struct EscapeHeld {
  // Paired with the destructor, so the override is taken back however the test ends and does not
  // reach the tests after it.
  EscapeHeld() { plat::SetEscapeOverride(1); }
  ~EscapeHeld() { plat::SetEscapeOverride(-1); }
};

TEST(EntAll, EscapeDiscardsTheWholeBuffer) {
  // Has to live until RunCases returns, since the key is looked at while the store is being sent.
  const EscapeHeld held;
  RunCases({
      {"all: earlier lines go too, the closing commands stay",
       [](TJGdata& jg) {
         // Put into the buffer before the store is sent, to show that the discard covers more than
         // what S_EntAll wrote itself.
         jg.SendMem(u"earlier");
         CurveStore(jg);
       },
       All(),
       {"lg0", "ly0"}},
      {"with polylines: the same",
       [](TJGdata& jg) {
         jg.SendMem(u"earlier");
         CurveStore(jg);
       },
       AllP(),
       {"lg0", "ly0"}},
      {"closing commands already sent: nothing is left",
       [](TJGdata& jg) {
         // The discard removes these two lines from the buffer, but their values still count as
         // sent. The closing commands are therefore skipped and the buffer ends up empty.
         jg.S_LGrp(0);
         jg.S_Lay(0);
         CurveStore(jg);
       },
       AllP(),
       {}},
  });
}

// --- round trip through a file

std::u16string U16(const std::string& s) { return plat::Utf8ToUtf16(s); }

std::string Num(double v) {
  char buf[32];
  // Seventeen significant digits are enough to tell any two different doubles apart, so equal
  // texts mean equal values with no tolerance.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Includes IPNo, so a lost or changed value there fails the round trip like any other attribute.
std::string AttrText(const TJwwEntAttr& a) {
  return "att(" + std::to_string(a.IPNo) + "," + std::to_string(a.LGrp) + "," +
         std::to_string(a.Lay) + "," + std::to_string(a.Col) + "," + std::to_string(a.Ltp) + "," +
         std::to_string(a.Wid) + "," + std::to_string(a.Attr) + ")";
}

std::string Nums(std::initializer_list<double> vals) {
  std::string s;
  for (double v : vals) {
    // The separator comes before each number, so the result can be appended directly to other
    // text.
    s += ' ';
    s += Num(v);
  }
  return s;
}

// The brackets make leading and trailing blanks visible when two texts differ.
std::string TextText(const TJwwEntText& t) {
  return AttrText(t.att) + " no" + std::to_string(t.no) + " cc" + std::to_string(t.cc) + " cn" +
         std::to_string(t.cn) + Nums({t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2}) + " fo[" +
         plat::Utf16ToUtf8(t.fo) + "] st[" + plat::Utf16ToUtf8(t.st) + "]";
}

std::string LineText(const TJwwEntLine& e) {
  // The curve number is part of the text, so the second read has to number the polylines exactly
  // as the first did.
  return AttrText(e.att) + " crv" + std::to_string(e.CrvNo) + Nums({e.x1, e.y1, e.x2, e.y2});
}

// Every stored entity, in store order, as one text each; block insertions
// are left out, as they are never sent.
std::vector<std::string> StoreText(const TJGdata& jg) {
  std::vector<std::string> out;
  // Bounded by the counter and not by the table's size, which may be larger.
  for (int i = 0; i < jg.EntN; ++i) {
    // Indexes the array of the entity's own kind, so each case has to pick the array that belongs
    // to its kind.
    const int no = jg.EntNo[i].no;
    const std::string kind = std::to_string(jg.EntNo[i].yn) + ": ";
    switch (jg.EntNo[i].yn) {
      case kEntLine:
        out.push_back(kind + LineText(jg.EntLine[no]));
        break;
      case kEntCirc: {
        const TJwwEntCircle& e = jg.EntCirc[no];
        out.push_back(kind + AttrText(e.att) + Nums({e.cx, e.cy, e.cr}));
        break;
      }
      case kEntArc: {
        const TJwwEntArc& e = jg.EntArc[no];
        out.push_back(kind + AttrText(e.att) + Nums({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka}));
        break;
      }
      case kEntText:
        out.push_back(kind + TextText(jg.EntText[no]));
        break;
      case kEntPnt: {
        const TJwwEntPnt& e = jg.EntPnt[no];
        out.push_back(kind + AttrText(e.att) + Nums({e.px, e.py}));
        break;
      }
      case kEntMark: {
        const TJwwEntMark& e = jg.EntMark[no];
        out.push_back(kind + AttrText(e.att) + Nums({e.px, e.py, e.bai, e.ang}) + " " +
                      std::to_string(e.cod));
        break;
      }
      case kEntDim: {
        const TJwwEntDim& e = jg.EntDim[no];
        // A dimension carries three attribute sets, its own and those of its line and its text,
        // and all of them are compared.
        out.push_back(kind + AttrText(e.att) + " lin " + LineText(e.lin) + " txt " +
                      TextText(e.txt));
        break;
      }
      case kEntSld2: {
        const TJwwEntSld2& e = jg.EntSld2[no];
        out.push_back(kind + AttrText(e.att) + " c" + std::to_string(e.Color) +
                      Nums({e.x1, e.y1, e.x2, e.y2}));
        break;
      }
      case kEntSld3: {
        const TJwwEntSld3& e = jg.EntSld3[no];
        out.push_back(kind + AttrText(e.att) + " c" + std::to_string(e.Color) +
                      Nums({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3}));
        break;
      }
      case kEntSld4: {
        const TJwwEntSld4& e = jg.EntSld4[no];
        out.push_back(kind + AttrText(e.att) + " c" + std::to_string(e.Color) +
                      Nums({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4}));
        break;
      }
      case kEntSldC:
      case kEntSldE: {
        // Both kinds share one element type but live in separate arrays. The kind in front of the
        // text keeps them apart in the comparison. Both operands are const lvalues of the same
        // type, so the reference binds without a copy.
        const auto& arr = jg.EntNo[i].yn == kEntSldC ? jg.EntSldC : jg.EntSldE;
        const TJwwEntSldC& e = arr[no];
        out.push_back(kind + AttrText(e.att) + " c" + std::to_string(e.Color) +
                      Nums({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}) + " " +
                      std::to_string(e.fl));
        break;
      }
      case kEntSldO:
      case kEntSldG: {
        // Chosen in the same way as the pair above.
        const auto& arr = jg.EntNo[i].yn == kEntSldO ? jg.EntSldO : jg.EntSldG;
        const TJwwEntSldD& e = arr[no];
        out.push_back(kind + AttrText(e.att) + " c" + std::to_string(e.Color) +
                      Nums({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri}));
        break;
      }
      // Block insertions end up here, and so would a new kind without a case of its own, which the
      // comparison would then silently leave out.
      default:
        break;
    }
  }
  return out;
}

TEST(EntAll, RoundTripThroughTheExchangeFile) {
  TJGdata first;
  // The path comes from a macro that the build has to define, so the test does not depend on the
  // working directory.
  first.OpenTempFile(U16(CL_TEST_DATA "/store_resend_every_kind.txt"));
  ASSERT_EQ(first.EntBlkN, 1);
  // Every kind is in the fixture.
  for (int kind = kEntLine; kind <= kEntSldG; ++kind) {
    bool found = false;
    for (int i = 0; i < first.EntN; ++i) found = found || first.EntNo[i].yn == kind;
    EXPECT_TRUE(found) << "kind " << kind;
  }

  // Needed after reading: it resets the writer, so the first entity sends its full set of
  // attribute commands.
  first.S_Init();
  // Regrouping moves curves to the end while the comparison below is in store order. The fixture
  // therefore has to keep its polylines after all other entities.
  first.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  const std::u16string saved = U16(CL_BINARY_DIR "/store_resend_round_trip.txt");
  // Without the file the second read would have nothing to compare, so a failure ends the test
  // here.
  ASSERT_TRUE(first.SaveTempFile(saved));

  TJGdata second;
  second.OpenTempFile(saved);
  EXPECT_EQ(StoreText(second), StoreText(first));
  // Block insertions are the only entities allowed to go missing.
  EXPECT_EQ(second.EntN, first.EntN - first.EntBlkN);
  // This setting travels in the file as well, as the "bz" line.
  EXPECT_TRUE(second.Zusun);
  // Reached even when the comparisons above fail, as those do not end the test.
  std::remove(plat::Utf16ToUtf8(saved).c_str());
}

}  // namespace
