// The SVG picture of exchange files: display colours per entity, the y axis
// turned for the screen, the answer drawn over the selection, the indicated
// points numbered.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/SvgRender.h"
#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "tests/TestSupport.h"
#include "tool/ChainWalk.h"
#include "tool/EndpointTable.h"
#include "tool/Equidistant.h"

namespace {

void Load(TJGdata& jg, const char* name) {
  const std::string path = std::string(CL_TEST_DATA) + "/render/" + name;
  jg.OpenTempFile(plat::Utf8ToUtf16(path));
}

// The element lines of one group (class="NAME") of the picture.
std::vector<std::string> Group(const std::string& svg, const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(svg);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("<g class=\"" + name + "\"", 0) == 0) {
      inside = true;
    } else if (inside && line == "</g>") {
      inside = false;
    } else if (inside) {
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> OfClass(const std::vector<std::string>& lines, const std::string& cls) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find(" class=\"" + cls + "\"") != std::string::npos) out.push_back(l);
  return out;
}

std::string Attr(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const auto p = element.find(key);
  if (p == std::string::npos) return "";
  const auto b = p + key.size();
  return element.substr(b, element.find('"', b) - b);
}

// The numbers of a path's "d" attribute, commands dropped.
std::vector<double> PathNumbers(const std::string& element) {
  std::string d = Attr(element, "d");
  for (char& c : d)
    if (c == 'M' || c == 'L' || c == 'A' || c == 'Z') c = ' ';
  std::istringstream in(d);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

TEST(Render, EachEntityInItsDisplayColour) {
  TJGdata sel;
  Load(sel, "selection.txt");
  const auto lines = Group(RenderSvg(&sel, nullptr), "selection");

  struct Case {
    const char* cls;
    const char* attr;
    std::vector<std::string> colours;  // in the order of the file
  };
  const Case cases[] = {
      // colours 1, 2, 102 and 117 (no display colour: black)
      {"line", "stroke", {"#00c0c0", "#000000", "#ff0000", "#000000"}},
      {"arc", "stroke", {"#0000ff"}},
      {"circle", "stroke", {"#c000c0"}},
      // colour 10 carries red in the low byte of its value
      {"solid", "fill", {"#ff0000", "#0000ff"}},
      {"point", "fill", {"#00c000"}},
      {"text", "fill", {"#000000"}},
  };
  for (const Case& c : cases) {
    const auto found = OfClass(lines, c.cls);
    ASSERT_EQ(found.size(), c.colours.size()) << c.cls;
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_EQ(Attr(found[i], c.attr), c.colours[i]) << c.cls << " " << i;
  }
}

TEST(Render, DrawingUpIsPictureUpAndTextIsEscaped) {
  TJGdata sel;
  Load(sel, "selection.txt");
  const auto lines = Group(RenderSvg(&sel, nullptr), "selection");
  const auto found = OfClass(lines, "line");
  ASSERT_EQ(found.size(), 4u);

  const auto right = PathNumbers(found[0]);  // (0, 0) to (100, 0)
  ASSERT_EQ(right.size(), 4u);
  EXPECT_LT(right[0], right[2]);
  EXPECT_DOUBLE_EQ(right[1], right[3]);
  const auto up = PathNumbers(found[2]);  // (0, 20) to (0, 60)
  ASSERT_EQ(up.size(), 4u);
  EXPECT_GT(up[1], up[3]);
  EXPECT_DOUBLE_EQ(up[0], right[0]);

  const auto texts = OfClass(lines, "text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(">A&lt;&amp;&gt;B</text>"), std::string::npos) << texts[0];
}

// Shapes of different sizes one after another: each element gets its own
// points, however many its neighbours have.
TEST(Render, EachShapeDrawsItsOwnPoints) {
  TJGdata jg;
  Load(jg, "mixed-kinds.txt");
  const std::string svg = RenderSvg(&jg, &jg, &jg);
  const auto lines = Group(svg, "selection");
  struct Case {
    const char* cls;
    std::size_t numbers;  // two per vertex, seven per arc command
  };
  // An arc: its start, then one arc command (radii, tilt, two flags, end)
  // for each quarter turn or less; the solid: its 4 corners.
  const Case cases[] = {{"line", 4}, {"arc", 9},  {"line", 4}, {"solid", 8},
                        {"arc", 9},  {"text", 0}, {"line", 4}};
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(Attr(lines[i], "class"), cases[i].cls) << i;
    if (cases[i].numbers > 0) {
      EXPECT_EQ(PathNumbers(lines[i]).size(), cases[i].numbers) << i;
    }
  }
  // The three lines, y = 0, 10 and 20 from x = 0 to 100: the same x's,
  // evenly spaced y's.
  const auto a = PathNumbers(lines[0]), b = PathNumbers(lines[2]), c = PathNumbers(lines[6]);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  ASSERT_EQ(c.size(), 4u);
  for (int k : {0, 2}) {
    EXPECT_EQ(a[k], b[k]);
    EXPECT_EQ(a[k], c[k]);
  }
  EXPECT_LT(a[0], a[2]);
  EXPECT_NEAR(a[1] - b[1], b[1] - c[1], 0.011);
  EXPECT_GT(a[1] - b[1], 1.0);
  // The arcs of radius 50 and 30 about (0, 0), from 0 degrees: each starts
  // on the lines' x of 50 and 30, at the first line's y, and its radii are
  // its own, on the lines' scale (100 units from a[0] to a[2]).
  const auto arc50 = PathNumbers(lines[1]), arc30 = PathNumbers(lines[4]);
  const double scale = (a[2] - a[0]) / 100;
  for (const auto& [arc, r] : {std::pair{arc50, 50.0}, std::pair{arc30, 30.0}}) {
    ASSERT_EQ(arc.size(), 9u);
    EXPECT_NEAR(arc[0], a[0] + r * scale, 0.011);
    EXPECT_NEAR(arc[1], a[1], 0.011);
    EXPECT_NEAR(arc[2], r * scale, 0.011);
    EXPECT_NEAR(arc[3], r * scale, 0.011);
  }
  // Ends of the quarter arc: straight above the centre, r up; turning
  // counter-clockwise on the drawing, SVG's negative direction on the sheet.
  EXPECT_NEAR(arc50[7], a[0], 0.011);
  EXPECT_NEAR(arc50[8], a[1] - 50 * scale, 0.011);
  EXPECT_EQ(arc50[6], 0.0);
  // The answer's and the equidistant answer's vertex dots: both ends of
  // each of the three lines.
  for (const char* group : {"answer", "equidistant"})
    EXPECT_EQ(OfClass(Group(svg, group), "vertex").size(), 6u) << group;
}

// Each arc command turns the way its ellipse does, whatever the signs of the
// radius, the flattening and the sweep: the sweep flag of every command of
// an arc (1: clockwise as the sheet is seen).
TEST(Render, ArcsTurnTheWayTheirEllipsesDo) {
  const struct {
    const char* entity;
    std::vector<int> flags;  // per command, outer rim first
  } cases[] = {
      {"ci 0 0 50 0 90 1 0", {0}},
      {"ci 0 0 50 0 90 -0.6 20", {1}},
      {"ci 0 0 -50 10 200 0.3 -45", {0, 0, 0}},  // a negative radius turns alike
      {"ci 0 0 40 0 360 -0.6 20", {1, 1, 1, 1}},
      {"so 0 0 30 1 0 0 0 15", {0, 0, 0, 0, 1, 1, 1, 1}},  // a ring: the inner rim back
      {"sc 0 0 30 0.5 20 30 -200 0", {1, 1, 1}},
  };
  for (const auto& c : cases) {
    TJGdata jg;
    support::LoadText(jg, plat::Utf8ToUtf16(std::string("lc1\n") + c.entity));
    const auto shapes = Group(RenderSvg(&jg, nullptr), "selection");
    ASSERT_EQ(shapes.size(), 1u) << c.entity;
    std::vector<int> flags;
    std::istringstream d(Attr(shapes[0], "d"));
    for (std::string word; d >> word;) {
      if (word[0] != 'A') continue;
      double skip;
      int large, sweep;
      d >> skip >> skip >> large >> sweep;
      EXPECT_EQ(large, 0) << c.entity;
      flags.push_back(sweep);
    }
    EXPECT_EQ(flags, c.flags) << c.entity;
  }
}

TEST(Render, AnswerOverSelectionAndIndicatedPointsNumbered) {
  TJGdata sel, ans;
  Load(sel, "selection.txt");
  Load(ans, "answer.txt");
  const std::string svg = RenderSvg(&sel, &ans);

  // The answer's own colour (2, black) gives way to the highlight; its two
  // lines, in one style, are one path of two parts, its three vertices
  // dots over it.
  const auto answer = OfClass(Group(svg, "answer"), "line");
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(PathNumbers(answer[0]).size(), 8u);
  EXPECT_EQ(Attr(answer[0], "d").find(" M"), Attr(answer[0], "d").rfind(" M"));
  for (const auto& l : answer) EXPECT_NE(Attr(l, "stroke"), "#000000") << l;
  EXPECT_EQ(OfClass(Group(svg, "answer"), "vertex").size(), 3u);
  EXPECT_EQ(OfClass(Group(svg, "selection"), "line").size(), 4u);
  // Drawn after the selection, so on top of it.
  EXPECT_LT(svg.find("<g class=\"selection\""), svg.find("<g class=\"answer\""));

  std::string marks;
  for (const auto& l : Group(svg, "indicated")) marks += l;
  EXPECT_NE(marks.find(">1</text>"), std::string::npos);
  EXPECT_NE(marks.find(">2</text>"), std::string::npos);
}

}  // namespace

namespace {

struct XY {
  double x, y;
};

// The chain through the points as bare lines, full precision.
void Chain(std::ostringstream& out, const std::vector<XY>& pts) {
  for (std::size_t i = 1; i < pts.size(); ++i) {
    out << pts[i - 1].x << " " << pts[i - 1].y << " " << pts[i].x << " " << pts[i].y << "\n";
  }
}

// The selection loaded from its text, the answer as one polyline through
// the vertices, and the selection's curves traced as the render traces them.
void LoadAndTrace(const std::ostringstream& sel, const std::vector<XY>& vertices, TJGdata& s,
                  TJGdata& a, std::vector<ChainPiece>& c1, std::vector<ChainPiece>& c2) {
  std::ostringstream ans;
  ans.precision(17);
  ans << "pl\n";
  Chain(ans, vertices);
  ans << "#\n";
  s.LoadFromBytes(sel.str());
  a.LoadFromBytes(ans.str());
  TraceCurves(s, c1, c2);
}

}  // namespace

TEST(RenderDeviation, ThePlainScansAnswerOnHostileShapes) {
  // The nearest-piece search must give what measuring every piece for every
  // vertex gives, to the bit, however the pieces lie: many of them (several
  // levels of the search's tree, an odd count), one piece spanning all the
  // others, far from the origin, every piece on top of the others, and
  // extents near the largest finite numbers.
  std::mt19937_64 rng(15);
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(rng() >> 11) * 0x1p-53;
  };
  auto walk = [&](double x, double y, int n, double step) {
    std::vector<XY> p{{x, y}};
    for (int i = 0; i < n; ++i) {
      x += uniform(-step, step);
      y += uniform(-step, step);
      p.push_back({x, y});
    }
    return p;
  };
  auto scatter = [&](double lo, double hi, int n) {
    std::vector<XY> p;
    for (int i = 0; i < n; ++i) p.push_back({uniform(lo, hi), uniform(lo, hi)});
    return p;
  };
  struct Case {
    const char* name;
    std::function<std::vector<XY>()> curve1, curve2, vertices;
  };
  std::vector<XY> along;      // the first curve of the case that follows it
  const double far = 0x1p50;  // a unit step is four units in the last place
  const double huge = 1e308;
  const Case cases[] = {
      {"a few thousand pieces", [&] { return walk(0, 0, 3001, 3); },
       [&] { return walk(40, 40, 2000, 3); }, [&] { return scatter(-150, 200, 1500); }},
      {"one piece across all the others",
       [&] {
         std::vector<XY> p = walk(0, 0, 1500, 1);
         p.push_back({1e6, -1e6});
         return p;
       },
       [&] { return walk(5, 5, 700, 1); },
       [&] {
         std::vector<XY> p = scatter(-60, 60, 800);
         for (int i = 0; i < 200; ++i) p.push_back({uniform(0, 1e6), uniform(-1e6, 0)});
         return p;
       }},
      {"far from the origin", [&] { return walk(far, far, 1200, 64); },
       [&] { return walk(far + 512, far - 512, 900, 64); },
       [&] { return scatter(far - 4096, far + 4096, 1000); }},
      {"vertices following a curve, nearest pieces changing along it",
       [&] {
         along = walk(0, 0, 2500, 2);
         return along;
       },
       [&] { return walk(30, -20, 2500, 2); },
       [&] {
         std::vector<XY> p;
         for (const XY& q : along) p.push_back({q.x + uniform(-3, 3), q.y + uniform(-3, 3)});
         return p;
       }},
      {"every piece on top of the others",
       [&] {
         std::vector<XY> p;
         for (int i = 0; i < 600; ++i) p.push_back(i % 2 ? XY{3, 4} : XY{-3, -4});
         return p;
       },
       [&] {
         std::vector<XY> p;
         for (int i = 0; i < 300; ++i) p.push_back(i % 2 ? XY{0, 10} : XY{0, -10});
         return p;
       },
       [&] { return scatter(-20, 20, 500); }},
      {"extents near the largest numbers",
       [&] {
         std::vector<XY> p = scatter(-huge, huge, 300);
         p.insert(p.begin(), XY{-1.7e308, -1.7e308});
         p.push_back({1.7e308, 1.7e308});
         return p;
       },
       [&] { return scatter(-huge, huge, 200); },
       [&] {
         std::vector<XY> p = scatter(-huge, huge, 300);
         std::vector<XY> q = scatter(-10, 10, 100);
         p.insert(p.end(), q.begin(), q.end());
         return p;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<XY> p1 = c.curve1(), p2 = c.curve2(), v = c.vertices();
    std::ostringstream sel;
    sel.precision(17);
    Chain(sel, p1);
    Chain(sel, p2);
    sel << "hp1 " << p1.front().x << " " << p1.front().y << "\nhp2 " << p2.front().x << " "
        << p2.front().y << "\n";
    TJGdata s, a;
    std::vector<ChainPiece> c1, c2;
    LoadAndTrace(sel, v, s, a, c1, c2);
    ASSERT_EQ(c1.size(), p1.size() - 1);
    ASSERT_EQ(c2.size(), p2.size() - 1);
    const LineDeviation plain = support::PlainDeviation(c1, c2, a);
    ASSERT_EQ(plain.vertices, static_cast<int>(v.size()));
    const LineDeviation d = MeasureDeviation(s, a);
    EXPECT_EQ(d.vertices, plain.vertices);
    EXPECT_TRUE(SameBits(d.worst, plain.worst)) << d.worst << " against " << plain.worst;
    EXPECT_TRUE(SameBits(d.mean, plain.mean)) << d.mean << " against " << plain.mean;
    // Never more pieces than the plain scan: none measured twice.
    EXPECT_LE(d.measured, static_cast<long long>(c1.size() + c2.size()) * plain.vertices);
  }
}

TEST(RenderDeviation, ThePlainScansAnswerOnArcs) {
  // The same on curves of arcs, whose distances come from an iterative
  // search in the arc's own frame: vertices at the centre of a circle (as
  // far from every arc as from the others, the nearest decided by rounding),
  // inside an ellipse's evolute, arcs far from the origin, arcs of a radius
  // far larger than the coordinates near them, and arcs a few thousand
  // units in the last place across.
  std::mt19937_64 rng(16);
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(rng() >> 11) * 0x1p-53;
  };
  struct Case {
    const char* name;
    double cx, cy, r, he, ka;  // the ellipse
    double from, step;         // the arcs' angles: from + k step to from + (k + 1) step
    double spread;             // the vertices: within this of the centre or of the arcs' start
    bool aroundCentre;
  };
  const double far = 0x1p40;
  const Case cases[] = {
      {"a circle, vertices at and around its centre", 0, 0, 100, 1, 0, 0, 9, 1e-9, true},
      {"a circle, vertices across it", 3, -7, 100, 1, 0, 0, 9, 150, true},
      {"a flattened tilted ellipse, vertices inside its evolute", 200, 200, 120, 0.4, 25, 0, 9, 60,
       true},
      {"a negative radius", -50, 20, -80, 0.6, -40, 10, 8, 120, true},
      {"far from the origin", 1e9, -1e9, 50, 0.7, 10, 0, 9, 80, true},
      {"a radius far larger than the coordinates", 0, 1e12, 1e12, 1, 0, 270 - 20e-9, 1e-9, 400,
       false},
      {"arcs a few thousand units in the last place across", far, far, 1, 0.5, 30, 0, 9, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int arcs = 40;
    std::ostringstream sel;
    sel.precision(17);
    for (int k = 0; k < arcs; ++k) {
      sel << "ci " << c.cx << " " << c.cy << " " << c.r << " " << c.from + k * c.step << " "
          << c.from + (k + 1) * c.step << " " << c.he << " " << c.ka << "\n";
    }
    // Curve 2: a chain of lines beside the arcs.
    const double t = (c.from + 0.5 * c.step) * std::numbers::pi / 180;
    const double ox = c.cx + c.r * std::cos(t), oy = c.cy + c.r * c.he * std::sin(t);
    std::vector<XY> p2{{ox + 2 * c.spread + 1, oy}};
    for (int i = 0; i < 300; ++i) p2.push_back({p2.back().x + uniform(-3, 3), p2.back().y + 1});
    Chain(sel, p2);
    const double s0 = c.from * std::numbers::pi / 180, tilt = c.ka * std::numbers::pi / 180;
    const double ux = c.r * std::cos(s0), uy = c.r * c.he * std::sin(s0);
    sel << "hp1 " << c.cx + ux * std::cos(tilt) - uy * std::sin(tilt) << " "
        << c.cy + ux * std::sin(tilt) + uy * std::cos(tilt) << "\nhp2 " << p2.front().x << " "
        << p2.front().y << "\n";
    const double vx = c.aroundCentre ? c.cx : ox, vy = c.aroundCentre ? c.cy : oy;
    std::vector<XY> v;
    for (int i = 0; i < 600; ++i) {
      if (i % 5 == 0) {
        v.push_back({vx, vy});
      } else {
        v.push_back({vx + uniform(-c.spread, c.spread), vy + uniform(-c.spread, c.spread)});
      }
    }
    TJGdata s, a;
    std::vector<ChainPiece> c1, c2;
    LoadAndTrace(sel, v, s, a, c1, c2);
    ASSERT_EQ(c1.size(), static_cast<std::size_t>(arcs));
    ASSERT_EQ(c2.size(), p2.size() - 1);
    const LineDeviation plain = support::PlainDeviation(c1, c2, a);
    ASSERT_EQ(plain.vertices, static_cast<int>(v.size()));
    ASSERT_TRUE(std::isfinite(plain.mean));
    const LineDeviation d = MeasureDeviation(s, a);
    EXPECT_EQ(d.vertices, plain.vertices);
    EXPECT_TRUE(SameBits(d.worst, plain.worst)) << d.worst << " against " << plain.worst;
    EXPECT_TRUE(SameBits(d.mean, plain.mean)) << d.mean << " against " << plain.mean;
    // Never more pieces than the plain scan: none measured twice.
    EXPECT_LE(d.measured, 340LL * plain.vertices);
  }
}

namespace {

// Two parallel chains of n unit segments, on y = 0 and y = 10, traced from
// their left ends.
std::string Ladder(int n) {
  std::ostringstream sel;
  for (int y : {0, 10})
    for (int i = 0; i < n; ++i) sel << i << " " << y << " " << i + 1 << " " << y << "\n";
  sel << "hp1 0 0\nhp2 0 10\n";
  return sel.str();
}

}  // namespace

TEST(RenderDeviation, VerticesThatAreNotNumbersCostNoSearch) {
  // A vertex with a NaN or infinite coordinate is at an infinite distance
  // (or NaN) from every piece, so the plain scan finds no nearest piece and
  // both distances stay infinite: |d1 - d2| is NaN, which leaves the worst
  // alone and makes the mean NaN. Measuring such vertices must take no
  // search over the pieces. The curves: lines, and tilted elliptic arcs.
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    XY bad;         // the coordinates of the vertices that are not numbers
    int everyGood;  // every this-many-th vertex is (i + 0.5, 3) instead; 0: none
  };
  const Case cases[] = {
      {"NaN in both", {nan, nan}, 0},      {"NaN in x", {nan, 4}, 0},
      {"NaN in y", {4, nan}, 0},           {"infinite x", {inf, 4}, 0},
      {"minus infinite y", {4, -inf}, 0},  {"infinite in both", {inf, -inf}, 0},
      {"NaN and infinite", {nan, inf}, 0}, {"among finite vertices", {-inf, nan}, 3},
  };
  std::ostringstream sel;
  sel.precision(17);
  const int n = 400;
  for (int i = 0; i < n; ++i) sel << i << " 0 " << i + 1 << " 0\n";
  // Curve 2: one tilted ellipse cut into arcs, entered at the first one's start.
  for (int k = 0; k < 40; ++k)
    sel << "ci 200 200 120 " << 9 * k << " " << 9 * (k + 1) << " 0.4 25\n";
  sel << "hp1 0 0\nhp2 " << 200 + 120 * std::cos(25 * std::numbers::pi / 180) << " "
      << 200 + 120 * std::sin(25 * std::numbers::pi / 180) << "\n";
  TJGdata s;
  s.LoadFromBytes(sel.str());
  std::vector<ChainPiece> c1, c2;
  TraceCurves(s, c1, c2);
  ASSERT_EQ(c1.size(), static_cast<std::size_t>(n));
  ASSERT_EQ(c2.size(), 40u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An answer of 600 lines, made with finite numbers and then given the
    // hostile ones (the reader never stores them).
    std::ostringstream ans;
    ans << "pl\n";
    for (int i = 0; i < 600; ++i) ans << i % n + 0.5 << " 3 " << (i + 1) % n + 0.5 << " 3\n";
    ans << "#\n";
    TJGdata a;
    a.LoadFromBytes(ans.str());
    ASSERT_EQ(a.EntLineN, 600);
    int finite = 0;
    for (int i = 0; i < a.EntLineN; ++i) {
      TJwwEntLine& l = a.EntLine[i];
      const bool good1 = c.everyGood && i % c.everyGood == 0;
      const bool good2 = c.everyGood && (i + 1) % c.everyGood == 0;
      if (!good1) l.x1 = c.bad.x, l.y1 = c.bad.y;
      if (!good2) l.x2 = c.bad.x, l.y2 = c.bad.y;
      finite += (i == 0 && good1) + good2;
    }
    const LineDeviation d = MeasureDeviation(s, a);
    EXPECT_EQ(d.vertices, 601);
    EXPECT_TRUE(std::isnan(d.mean)) << d.mean;
    // A finite vertex (i + 0.5, 3) lies 3 from curve 1 and more than 130
    // from curve 2 (its lowest point is near y = 133).
    if (finite == 0) {
      EXPECT_EQ(d.worst, 0.0);
    } else {
      EXPECT_GT(d.worst, 127.0);
    }
    const LineDeviation plain = support::PlainDeviation(c1, c2, a);
    EXPECT_TRUE(SameBits(d.worst, plain.worst)) << d.worst << " against " << plain.worst;
    EXPECT_TRUE(SameBits(d.mean, plain.mean)) << d.mean << " against " << plain.mean;
    // The plain scan measures 440 pieces for every vertex; the finite ones
    // need a few leaves each, the others none.
    EXPECT_LE(d.measured, 200LL * finite) << finite << " finite vertices";
  }
}

TEST(RenderDeviation, VerticesInChainOrderMeasureAFewPiecesEach) {
  // The answer's vertices follow the chains, as an answer's do: each
  // search starts from the last vertex's nearest piece and measures a few
  // leaves, however long the chains. Vertices (i, 4) between y = 0 and
  // y = 10: |4 - 6| = 2 at every one.
  for (const int n : {2000, 40000}) {
    SCOPED_TRACE(n);
    TJGdata s, a;
    s.LoadFromBytes(Ladder(n));
    std::ostringstream ans;
    ans << "pl\n";
    for (int i = 0; i < n; ++i) ans << i << " 4 " << i + 1 << " 4\n";
    ans << "#\n";
    a.LoadFromBytes(ans.str());
    const std::vector<LineDeviation> d = MeasureDeviations(s, {&a, &a});
    ASSERT_EQ(d.size(), 2u);
    for (const LineDeviation& e : d) {
      EXPECT_EQ(e.vertices, n + 1);
      EXPECT_EQ(e.worst, 2.0);
      EXPECT_EQ(e.mean, 2.0);
      // Two curves, each: the last vertex's leaf of 8 and at most a few more.
      EXPECT_LE(e.measured, 64LL * e.vertices);
    }
  }
}

// A selection far finer than the sheet's pixels takes about as much SVG as
// the pixels it covers, however many entities it holds: only the last of
// the shapes below a pixel that fall on one pixel shows, so only that one
// is written. The chains here alternate three colours, and tiny circles
// and arcs sit on them.
TEST(Render, FinerThanThePixelsTakesAboutAsMuchAsThePixels) {
  auto render = [](int n) {
    std::ostringstream sel;
    sel.precision(15);
    for (int i = 0; i < n; ++i) {
      const double x0 = 1000.0 * i / n, x1 = 1000.0 * (i + 1) / n;
      auto y = [](double x) { return 200 * std::sin(x / 80); };
      sel << "lc" << 1 + i % 3 << "\n" << x0 << " " << y(x0) << " " << x1 << " " << y(x1) << "\n";
      if (i % 10 == 0)
        sel << "ci " << x0 << " " << y(x0) << " 0.01\nci " << x0 << " 1 0.01 0 90 1 0\n";
    }
    TJGdata jg;
    jg.LoadFromBytes(sel.str());
    return RenderSvg(&jg, nullptr);
  };
  const std::string coarse = render(20000), fine = render(200000);
  // Each entity written would take over 20 MB.
  EXPECT_LT(fine.size(), 1000000u);
  EXPECT_LT(fine.size(), coarse.size() * 5 / 4);
  // Every colour is still drawn along the chain.
  for (const char* colour : {"#00c0c0", "#000000", "#00c000"})
    EXPECT_NE(fine.find(std::string("stroke=\"") + colour), std::string::npos) << colour;
}

// Of the shapes below a pixel that fall on one pixel, only the last shows
// and only it is written; a larger shape drawn between them keeps its place
// in the order, so what lies over it stays over it.
TEST(Render, SmallShapesOnOnePixelKeepTheLastAndTheOrder) {
  const std::string frame = "lc8\n0 0 1000 0\n0 1000 1000 1000\n";  // the scale: 0.9 px a unit
  const std::string tiny1 = "lc1\n500 500 500.1 500.1\n",
                    tiny2 = "lc2\n500.2 500.05 500.3 500.05\n";
  const std::string across = "lc3\n400 500 600 500\n";
  const struct {
    std::string body;
    std::vector<std::string> strokes;  // of the elements after the frame, in order
  } cases[] = {
      {tiny1 + tiny2, {"#000000"}},
      {tiny2 + tiny1, {"#00c0c0"}},
      {tiny1 + across + tiny1, {"#00c0c0", "#00c000", "#00c0c0"}},
      {tiny1 + across + tiny2 + tiny1, {"#00c0c0", "#00c000", "#00c0c0"}},
  };
  for (const auto& c : cases) {
    TJGdata jg;
    jg.LoadFromBytes(frame + c.body);
    const auto shapes = Group(RenderSvg(&jg, nullptr), "selection");
    std::vector<std::string> strokes;
    for (std::size_t i = 1; i < shapes.size(); ++i) strokes.push_back(Attr(shapes[i], "stroke"));
    EXPECT_EQ(strokes, c.strokes) << c.body;
  }
}

// Geometry so far out that the distances overflow has no deviation to
// print: it says so, and prints no "nan" or "inf" as if it were a number.
TEST(RenderDeviation, OverflowingGeometryReadsNotFinite) {
  TJGdata far, farAnswer, sel, ans;
  Load(far, "far-selection.txt");
  Load(farAnswer, "far-answer.txt");
  const LineDeviation d = MeasureDeviation(far, farAnswer);
  EXPECT_EQ(d.vertices, 3);
  EXPECT_EQ(d.notFinite, 3);
  EXPECT_EQ(DeviationText(d),
            "worst |d1 - d2| not finite, mean not finite over 3 vertices (3 not finite)");
  // Finite ones print as numbers: the lines y = 0 and 10 and vertices at
  // y = 5, 6 and 5.
  sel.LoadFromBytes("0 0 100 0\n0 10 100 10\nhp1 0 0\nhp2 0 10\n");
  ans.LoadFromBytes("pl\n0 5 50 6\n50 6 100 5\n#\n");
  EXPECT_EQ(DeviationText(MeasureDeviation(sel, ans)),
            "worst |d1 - d2| 2, mean 0.666667 over 3 vertices");
  // A sum past the largest double with every deviation finite: the mean
  // alone is not finite.
  LineDeviation big;
  big.worst = 1e308;
  big.mean = INFINITY;
  big.vertices = 2;
  EXPECT_EQ(DeviationText(big), "worst |d1 - d2| 1e+308, mean not finite over 2 vertices");
}

TEST(Render, NumbersWithTwoDecimalsAsTheStandardLibraryRoundsThem) {
  // The picture's numbers: the exact value rounded to two decimals (a tie
  // to even), a minus sign only on a number that does not round to zero,
  // "0.00" for what is not a number, "0" for what 64 characters cannot hold.
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double v;
    const char* text;
  } fixed[] = {
      {1234.5678, "1234.57"}, {-1234.5678, "-1234.57"},
      {0.0, "0.00"},          {-0.0, "0.00"},
      {-0.004, "0.00"},       {0.125, "0.12"},
      {0.375, "0.38"},        {-0.625, "-0.62"},
      {2.5, "2.50"},          {99.999, "100.00"},
      {0.01, "0.01"},         {-0.01, "-0.01"},
      {std::nan(""), "0.00"}, {inf, "0.00"},
      {-inf, "0.00"},         {1e300, "0"},
      {-1e70, "0"},           {1e20, "100000000000000000000.00"},
  };
  for (const auto& c : fixed) {
    std::string out = "x";
    AppendFixed2(out, c.v);
    EXPECT_EQ(out, std::string("x") + c.text) << c.v;
  }
  // Against std::to_chars: random numbers of every size, exact ties (k / 8)
  // and near-ties (k / 200 is not a double), both sides of 1e9.
  auto reference = [](double v) -> std::string {
    if (!std::isfinite(v)) return "0.00";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "0";
    const std::string s(buf, end);
    return s == "-0.00" ? "0.00" : s;
  };
  std::mt19937_64 rng(2);
  std::vector<double> values;
  for (int k = -4000; k <= 4000; ++k) {
    values.push_back(k / 8.0);
    values.push_back(k / 200.0);
    values.push_back(1e9 + k / 200.0);
    values.push_back(1e9 - 1 + k / 8.0);
  }
  for (int i = 0; i < 200000; ++i) {
    const double mant = static_cast<double>(rng() >> 11) * 0x1p-53;
    const int exp = static_cast<int>(rng() % 80) - 30;  // 1e-30 to 1e50
    values.push_back((rng() & 1 ? -1 : 1) * mant * std::pow(10.0, exp));
  }
  int wrong = 0;
  for (const double v : values) {
    std::string out;
    AppendFixed2(out, v);
    if (out != reference(v) && ++wrong <= 10) ADD_FAILURE() << v << ": " << out;
  }
  EXPECT_EQ(wrong, 0);
}
