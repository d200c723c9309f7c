// The SVG picture of exchange files. Every stored entity becomes one shape in
// drawing coordinates (millimetres, y up); the shapes are then fitted onto a
// fixed-width sheet with y turned downwards.
#include "cli/SvgRender.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwKinds.h"
#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "platform/Codepage.h"
#include "platform/LargeMemory.h"
#include "tool/ChainWalk.h"
#include "tool/PieceIndex.h"

namespace {

constexpr double kSheetWidth = 1000.0;  // pixels, drawing area plus margins
constexpr double kMaxDrawing = 900.0;   // longest side of the drawing area
constexpr double kMargin = 50.0;
constexpr double kBarStrip = 50.0;  // room below the drawing for the scale bar

// The answer: a broad yellow marker stroke under a crimson line.
constexpr std::string_view kHaloColour = "#ffd84d";
constexpr std::string_view kAnswerColour = "#d7263d";
constexpr std::string_view kPointColour = "#e00000";
// The equidistant answer, drawn beside the default one: blue.
constexpr std::string_view kEquidistantColour = "#1f5fbf";

struct Pt {
  double x, y;
};

enum class Form : std::uint8_t { Path, Polygon, Circle, Dot, Cross, Label };

// An elliptic arc in drawing units: centre, radius, flattening and tilt,
// the parametric start and the signed sweep in degrees (at most one turn
// either way), and its box (empty when no point of it is finite).
struct Arc {
  double cx, cy, r, he, ka, start, sweep;
  double minx, miny, maxx, maxy;
};

// One shape of a group. A drawing of a million lines makes millions of
// shapes, so the record is small and holds no heap block of its own: its
// points lie in the group's one array, its arcs in another, a label's text
// and sizes in a third. A path or polygon is its arcs (each from its start
// point on), then its points.
struct Shape {
  const char* cls = "";
  std::size_t first = 0;  // its points: the group's pts[first, first + count)
  std::uint32_t count = 0;
  int rgb = 0;     // red + 256 green + 65536 blue
  int ltp = 1;     // host line type
  int label = -1;  // Label: its entry in the group's labels
  Form form = Form::Path;
  bool thick = false;     // two-point solids are drawn as broad strokes
  std::uint8_t arcs = 0;  // its arcs: the group's arcs[arc, arc + arcs)
  int arc = 0;
  double a = 0.0;  // Circle: radius in drawing units; Cross: direction in degrees
};

struct Label {
  std::u16string text;
  double angle = 0.0;   // direction in degrees, counter-clockwise
  double height = 0.0;  // character height in drawing units
  double width = 0.0;   // character width in drawing units
};

// The shapes of one exchange file. Path, Polygon: the shape's vertices;
// the other forms: one point. The two large arrays are on huge pages where
// the system grants them: for a large drawing the first touch of each small
// page costs more than what is written into it.
struct Shapes {
  std::vector<Shape, plat::LargeAllocator<Shape>> shapes;
  std::vector<Pt, plat::LargeAllocator<Pt>> pts;
  std::vector<Arc> arcs;
  std::vector<Label> labels;
};

std::span<const Pt> Points(const Shapes& g, const Shape& s) {
  return {g.pts.data() + s.first, s.count};
}

std::span<const Arc> Arcs(const Shapes& g, const Shape& s) {
  return {g.arcs.data() + s.arc, s.arcs};
}

struct IndPoint {
  int no;
  Pt p;
};

bool Finite(Pt p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void Add(Pt p) {
    if (!Finite(p)) return;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  void AddArc(const Arc& a) {
    Add(Pt{a.minx, a.miny});
    Add(Pt{a.maxx, a.maxy});
  }
};

// The point of parametric angle tDeg on an ellipse of radius r and
// flattening he, tilted by ka degrees about its centre.
Pt EllipsePoint(double cx, double cy, double r, double he, double ka, double tDeg) {
  const double t = tDeg * std::numbers::pi / 180.0;
  const double k = ka * std::numbers::pi / 180.0;
  const double u = r * CrCos(t);
  const double v = r * he * CrSin(t);
  return {cx + u * CrCos(k) - v * CrSin(k), cy + u * CrSin(k) + v * CrCos(k)};
}

Pt ArcPoint(const Arc& a, double tDeg) { return EllipsePoint(a.cx, a.cy, a.r, a.he, a.ka, tDeg); }

// Whether the parametric angle t lies on the arc's sweep.
bool OnSweep(const Arc& a, double t) {
  if (!std::isfinite(t) || !std::isfinite(a.start) || !(std::fabs(a.sweep) >= 0)) return false;
  if (std::fabs(a.sweep) >= 360.0) return true;
  const double from = a.sweep >= 0 ? a.start : a.start + a.sweep;
  double d = std::fmod(t - from, 360.0);
  if (d < 0) d += 360.0;
  return d <= std::fabs(a.sweep);
}

// The arc with its box: its ends, and the points between where its tangent
// is vertical or horizontal (the ellipse's extremes in x and in y).
Arc MakeArc(double cx, double cy, double r, double he, double ka, double start, double sweep) {
  Arc a{cx, cy, r, he, ka, start, std::clamp(sweep, -360.0, 360.0), 0, 0, 0, 0};
  Box b;
  if (std::isfinite(a.sweep)) {
    b.Add(ArcPoint(a, start));
    b.Add(ArcPoint(a, start + a.sweep));
    const double k = ka * std::numbers::pi / 180.0, deg = 180.0 / std::numbers::pi;
    const double tx = CrAtan2(-he * CrSin(k), CrCos(k)) * deg;
    const double ty = CrAtan2(he * CrCos(k), CrSin(k)) * deg;
    for (double t : {tx, tx + 180.0, ty, ty + 180.0})
      if (OnSweep(a, t)) b.Add(ArcPoint(a, t));
  }
  a.minx = b.x0, a.miny = b.y0, a.maxx = b.x1, a.maxy = b.y1;
  return a;
}

// The vertices of an arc's polyline, one every two degrees at least; none
// for a sweep that is not a number. Only arcs that SVG's arc command cannot
// draw (flat or not finite) are drawn so.
std::size_t ArcVertices(double sweepDeg) {
  if (!std::isfinite(sweepDeg)) return 0;
  return static_cast<std::size_t>(std::clamp(std::ceil(std::fabs(sweepDeg) / 2.0), 8.0, 720.0)) + 1;
}

// Counter-clockwise sweep from sa to ea, normalised once like the arc
// measurement: an arc from 350 to 10 degrees sweeps 20.
double Sweep(double sa, double ea) {
  double d = ea - sa;
  if (d < 0) d += 360.0;
  return d;
}

int SolidRgb(const TJwwEntAttr& att, int color) {
  if (att.Col != 10) return TJGdata::GetColorDisp(att.Col);
  return (color >= 0 && color <= 0xFFFFFF) ? color : 0;
}

// A shape whose points are the group's from `first` to the end.
void Push(Shapes& g, Shape s, std::size_t first) {
  s.first = first;
  s.count = static_cast<std::uint32_t>(g.pts.size() - first);
  g.shapes.push_back(s);
}

void AddPoints(Shapes& g, Shape s, std::initializer_list<Pt> pts) {
  const std::size_t first = g.pts.size();
  g.pts.insert(g.pts.end(), pts);
  Push(g, s, first);
}

// A shape drawn from arcs (and then the points given).
void AddArcs(Shapes& g, Shape s, std::initializer_list<Arc> arcs, std::initializer_list<Pt> pts) {
  s.arc = static_cast<int>(g.arcs.size());
  s.arcs = static_cast<std::uint8_t>(arcs.size());
  g.arcs.insert(g.arcs.end(), arcs);
  AddPoints(g, s, pts);
}

void AddLine(Shapes& g, const char* cls, const TJwwEntLine& l) {
  Shape s;
  s.cls = cls;
  s.rgb = TJGdata::GetColorDisp(l.att.Col);
  s.ltp = l.att.Ltp;
  AddPoints(g, s, {{l.x1, l.y1}, {l.x2, l.y2}});
}

void AddText(Shapes& g, const char* cls, const TJGdata& jg, const TJwwEntText& t) {
  // Text sizes are sheet millimetres; real-size drawings scale them by the
  // scale of the text's layer group.
  double scale = 1.0;
  if (!jg.Zusun && t.att.LGrp >= 0 && t.att.LGrp < 16 && jg.LGrpScale[t.att.LGrp] > 0)
    scale = jg.LGrpScale[t.att.LGrp];
  Shape s;
  s.form = Form::Label;
  s.cls = cls;
  s.rgb = TJGdata::GetColorDisp(t.att.Col);
  s.label = static_cast<int>(g.labels.size());
  g.labels.push_back({t.st, CrAtan2(t.y2, t.x2) * 180.0 / std::numbers::pi, std::fabs(t.mh) * scale,
                      std::fabs(t.mw) * scale});
  AddPoints(g, s, {{t.x1, t.y1}});
}

bool FullSector(double da) { return da == 0.0 || std::fabs(da) >= 360.0; }

void AddSector(Shapes& g, const char* cls, const TJwwEntAttr& att, int color, double cx, double cy,
               double r, double he, double ka, double sa, double da, double ri) {
  Shape s;
  s.form = Form::Polygon;
  s.cls = cls;
  s.rgb = SolidRgb(att, color);
  const bool full = FullSector(da);
  const double sweep = full ? 360.0 : da;
  const Arc outer = MakeArc(cx, cy, r, he, ka, sa, sweep);
  if (ri > 0)
    AddArcs(g, s, {outer, MakeArc(cx, cy, ri, he, ka, sa + sweep, -sweep)}, {});
  else if (!full)
    AddArcs(g, s, {outer}, {{cx, cy}});
  else
    AddArcs(g, s, {outer}, {});
}

// What one stored entity adds: its shapes, points and labels.
struct ShapeCount {
  std::size_t shapes = 0, pts = 0, arcs = 0, labels = 0;
  void operator+=(const ShapeCount& o) {
    shapes += o.shapes;
    pts += o.pts;
    arcs += o.arcs;
    labels += o.labels;
  }
};

// Each record's shapes, and how many it adds (at most: a circle of no
// radius adds nothing), by the record's type. "sc" and "se" solids share
// their record, as do "so" and "sg": they are drawn alike.

ShapeCount CountOf(const TJwwEntLine&) { return {1, 2, 0, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntLine& l) { AddLine(out, "line", l); }

ShapeCount CountOf(const TJwwEntCircle&) { return {1, 1, 0, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntCircle& c) {
  if (!(c.cr > 0)) return;
  Shape s;
  s.form = Form::Circle;
  s.cls = "circle";
  s.a = c.cr;
  s.rgb = TJGdata::GetColorDisp(c.att.Col);
  s.ltp = c.att.Ltp;
  AddPoints(out, s, {{c.cx, c.cy}});
}

ShapeCount CountOf(const TJwwEntArc&) { return {1, 0, 1, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntArc& a) {
  Shape s;
  s.cls = "arc";
  s.rgb = TJGdata::GetColorDisp(a.att.Col);
  s.ltp = a.att.Ltp;
  AddArcs(out, s, {MakeArc(a.cx, a.cy, a.cr, a.he, a.ka, a.sa, Sweep(a.sa, a.ea))}, {});
}

ShapeCount CountOf(const TJwwEntText&) { return {1, 1, 0, 1}; }

void AddEntity(Shapes& out, const TJGdata& jg, const TJwwEntText& t) {
  AddText(out, "text", jg, t);
}

ShapeCount CountOf(const TJwwEntPnt&) { return {1, 1, 0, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntPnt& p) {
  Shape s;
  s.form = Form::Dot;
  s.cls = "point";
  s.rgb = TJGdata::GetColorDisp(p.att.Col);
  AddPoints(out, s, {{p.px, p.py}});
}

ShapeCount CountOf(const TJwwEntMark&) { return {1, 1, 0, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntMark& m) {
  Shape s;
  s.form = Form::Cross;
  s.cls = "mark";
  s.rgb = TJGdata::GetColorDisp(m.att.Col);
  s.a = m.ang;
  AddPoints(out, s, {{m.px, m.py}});
}

ShapeCount CountOf(const TJwwEntDim&) { return {2, 3, 0, 1}; }

void AddEntity(Shapes& out, const TJGdata& jg, const TJwwEntDim& d) {
  AddLine(out, "dim", d.lin);
  AddText(out, "dim-text", jg, d.txt);
}

// Block insertions are not drawn.
ShapeCount CountOf(const TJwwEntBlk&) { return {}; }

void AddEntity(Shapes&, const TJGdata&, const TJwwEntBlk&) {}

ShapeCount CountOf(const TJwwEntSld2&) { return {1, 2, 0, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntSld2& q) {
  Shape s;
  s.cls = "solid";
  s.rgb = SolidRgb(q.att, q.Color);
  s.thick = true;
  AddPoints(out, s, {{q.x1, q.y1}, {q.x2, q.y2}});
}

ShapeCount CountOf(const TJwwEntSld3&) { return {1, 3, 0, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntSld3& q) {
  Shape s;
  s.form = Form::Polygon;
  s.cls = "solid";
  s.rgb = SolidRgb(q.att, q.Color);
  AddPoints(out, s, {{q.x1, q.y1}, {q.x2, q.y2}, {q.x3, q.y3}});
}

ShapeCount CountOf(const TJwwEntSld4&) { return {1, 4, 0, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntSld4& q) {
  Shape s;
  s.form = Form::Polygon;
  s.cls = "solid";
  s.rgb = SolidRgb(q.att, q.Color);
  AddPoints(out, s, {{q.x1, q.y1}, {q.x2, q.y2}, {q.x3, q.y3}, {q.x4, q.y4}});
}

ShapeCount CountOf(const TJwwEntSldC&) { return {1, 1, 2, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntSldC& q) {
  AddSector(out, "solid", q.att, q.Color, q.cx, q.cy, q.cr, q.he, q.ka, q.sa, q.da, 0.0);
}

ShapeCount CountOf(const TJwwEntSldD&) { return {1, 1, 2, 0}; }

void AddEntity(Shapes& out, const TJGdata&, const TJwwEntSldD& q) {
  AddSector(out, "solid", q.att, q.Color, q.cx, q.cy, q.cr, q.he, q.ka, q.sa, q.da, q.ri);
}

// Every stored entity in store order; an order-table entry that names no
// stored element is passed over.
void CollectShapes(const TJGdata& jg, Shapes& out) {
  const int n = std::min<int>(jg.EntN, static_cast<int>(jg.EntNo.size()));
  // Each array allocated once at its full size.
  ShapeCount total;
  for (int i = 0; i < n; ++i)
    jww::VisitEntry(jg, jg.EntNo[i], [&](const auto&, const auto& e) { total += CountOf(e); });
  out.shapes.reserve(total.shapes);
  out.pts.reserve(total.pts);
  out.arcs.reserve(total.arcs);
  out.labels.reserve(total.labels);
  for (int i = 0; i < n; ++i)
    jww::VisitEntry(jg, jg.EntNo[i], [&](const auto&, const auto& e) { AddEntity(out, jg, e); });
}

void CollectIndPoints(const TJGdata& jg, std::vector<IndPoint>& out) {
  for (int k = 1; k < static_cast<int>(jg.IPoints.size()); ++k)
    if (jg.IPoints[k].flg) out.push_back({k, {jg.IPoints[k].x, jg.IPoints[k].y}});
}

// The box of a path, polygon or circle in drawing units.
Box ShapeBox(const Shapes& g, const Shape& s) {
  Box b;
  const std::span<const Pt> pts = Points(g, s);
  if (s.form == Form::Circle) {
    b.Add({pts[0].x - s.a, pts[0].y - s.a});
    b.Add({pts[0].x + s.a, pts[0].y + s.a});
    return b;
  }
  for (const Arc& a : Arcs(g, s)) b.AddArc(a);
  for (const Pt& p : pts) b.Add(p);
  return b;
}

void AddToBox(Box& b, const Shapes& g) {
  for (const Shape& s : g.shapes) {
    const std::span<const Pt> pts = Points(g, s);
    if (s.form == Form::Label) {
      // The text's far end, counting every character as wide as its width.
      const Label& l = g.labels[s.label];
      const double len = l.width * static_cast<double>(l.text.size());
      const double a = l.angle * std::numbers::pi / 180.0;
      b.Add(pts[0]);
      b.Add({pts[0].x + len * CrCos(a), pts[0].y + len * CrSin(a)});
    } else if (s.form == Form::Dot || s.form == Form::Cross) {
      b.Add(pts[0]);
    } else {
      const Box sb = ShapeBox(g, s);
      b.Add({sb.x0, sb.y0});
      b.Add({sb.x1, sb.y1});
    }
  }
}

// Drawing coordinates to sheet pixels, y turned downwards.
struct View {
  double x0, y1, s;
  double X(double x) const { return kMargin + (x - x0) * s; }
  double Y(double y) const { return kMargin + (y1 - y) * s; }
};

View Fit(Box b, double& width, double& height) {
  if (!(b.x0 <= b.x1)) b = {0.0, 0.0, 100.0, 100.0};
  // A drawing that is only a point or a straight row still gets an area.
  double size = std::max(b.x1 - b.x0, b.y1 - b.y0);
  if (!(size > 0)) size = 100.0;
  const double minSide = size * 0.1;
  if (b.x1 - b.x0 < minSide) {
    const double m = (b.x0 + b.x1) / 2;
    b.x0 = m - minSide / 2;
    b.x1 = m + minSide / 2;
  }
  if (b.y1 - b.y0 < minSide) {
    const double m = (b.y0 + b.y1) / 2;
    b.y0 = m - minSide / 2;
    b.y1 = m + minSide / 2;
  }
  const double s = kMaxDrawing / std::max(b.x1 - b.x0, b.y1 - b.y0);
  width = kSheetWidth;
  height = (b.y1 - b.y0) * s + 2 * kMargin + kBarStrip;
  // Centre a tall drawing horizontally.
  const double spare = (kSheetWidth - 2 * kMargin) / s - (b.x1 - b.x0);
  return {b.x0 - spare / 2, b.y1, s};
}

// A coordinate or size with two decimals, appended.
void AppendNum(std::string& out, double v) { AppendFixed2(out, v); }

std::string Num(double v) {
  std::string s;
  AppendNum(s, v);
  return s;
}

std::string Hex(int rgb) {
  static const char kDigits[] = "0123456789abcdef";
  const int c[3] = {rgb & 255, (rgb >> 8) & 255, (rgb >> 16) & 255};
  std::string s = "#";
  for (int v : c) {
    s += kDigits[v >> 4];
    s += kDigits[v & 15];
  }
  return s;
}

// Text as XML character data: markup characters escaped, characters that
// XML does not allow replaced.
std::string XmlText(const std::u16string& t) {
  std::u16string clean = t;
  for (char16_t& c : clean) {
    if (c < 0x20) c = u' ';
    if (c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
  }
  std::string out;
  for (char c : plat::Utf16ToUtf8(clean)) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Line types 2 to 4 of the host are dashed, 5 to 9 chained; the rest solid.
const char* Dashes(int ltp) {
  if (ltp >= 2 && ltp <= 4) return " stroke-dasharray=\"9 4\"";
  if (ltp >= 5 && ltp <= 9) return " stroke-dasharray=\"14 3 2 3\"";
  return "";
}

// Path data on the sheet: "M" for the first finite point, " L" for each
// one after it, and SVG arc commands for arcs.
struct PathData {
  std::string& out;
  const View& v;
  bool first = true;

  void To(Pt p) {
    if (!Finite(p)) return;
    out += first ? "M" : " L";
    first = false;
    AppendNum(out, v.X(p.x));
    out += ' ';
    AppendNum(out, v.Y(p.y));
  }

  // From the arc's start on, in pieces of at most a quarter turn. SVG's arc
  // command takes the ellipse whole (radii and tilt), so an arc costs a few
  // numbers however large it is drawn. A flat ellipse, or one whose numbers
  // are not all finite, is drawn as a polyline instead.
  void Along(const Arc& a) {
    const double rx = std::fabs(a.r) * v.s, ry = std::fabs(a.r * a.he) * v.s;
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(a.sweep) / 90.0)));
    const bool drawable = rx > 0 && ry > 0 && std::isfinite(rx) && std::isfinite(ry) &&
                          std::isfinite(a.ka) && std::isfinite(a.sweep);
    std::vector<Pt> ends;
    for (int i = 0; drawable && i <= n; ++i) ends.push_back(ArcPoint(a, a.start + a.sweep * i / n));
    if (!drawable || !std::all_of(ends.begin(), ends.end(), Finite)) {
      const int m = static_cast<int>(ArcVertices(a.sweep)) - 1;
      for (int i = 0; i <= m; ++i) To(ArcPoint(a, a.start + a.sweep * i / m));
      return;
    }
    To(ends[0]);
    // SVG's positive direction runs clockwise as the sheet is seen (y
    // down): the drawing's counter-clockwise is its negative one.
    const char* flag = (a.he > 0) == (a.sweep > 0) ? " 0 0 " : " 0 1 ";
    for (int i = 1; i <= n; ++i) {
      out += " A";
      AppendNum(out, rx);
      out += ' ';
      AppendNum(out, ry);
      out += ' ';
      AppendNum(out, std::fmod(-a.ka, 360.0));
      out += flag;
      AppendNum(out, v.X(ends[i].x));
      out += ' ';
      AppendNum(out, v.Y(ends[i].y));
    }
  }
};

// A dot of the answer's vertices.
void AppendVertex(std::string& out, const View& v, const Pt& p, std::string_view colour) {
  out += "<circle class=\"vertex\" cx=\"";
  AppendNum(out, v.X(p.x));
  out += "\" cy=\"";
  AppendNum(out, v.Y(p.y));
  out += "\" r=\"2.5\" fill=\"";
  out += colour;
  out += "\"/>\n";
}

// Writes the shapes as SVG elements, one a line; paths of one class and
// style in a row share one path element. A path, polygon or circle smaller
// than a pixel waits: of those that fall on one pixel before anything larger
// is drawn, only the last shows, so only the last is written, and those
// written are grouped by style. A drawing of a million entities then takes
// about as many subpaths as the sheet has pixels, not as many as it has
// entities, and its elements stay in the order they are drawn in.
struct Writer {
  struct Style {
    const char* cls;
    std::string attrs;  // the attributes after the path data
  };
  struct Small {
    const Shapes* g;
    const Shape* s;
    int style;
  };

  std::string& out;
  const View& v;
  std::size_t columns, rows;  // the sheet's pixels
  int open = -1;              // the style of the path element still open
  std::vector<Style> styles{};
  std::unordered_map<std::string, int> ids{};
  std::vector<Small> small{};  // waiting, a pixel each
  // Per pixel: the epoch and the place in `small` of its waiting shape. The
  // epoch advances whenever the waiting shapes are written.
  std::vector<std::uint64_t> pixels{};
  std::uint64_t epoch = 1;

  // The last style asked for, by what makes it: shapes in a row mostly
  // share one, and then no text is built for it.
  struct Memo {
    const char* cls = nullptr;
    std::string colour;
    double width = 0;
    const char* dashes = nullptr;
    bool fill = false;
    int style = -1;
  } memo{};

  int StyleOf(const char* cls, const std::string& colour, bool fill, double width,
              const char* dashes) {
    if (memo.style >= 0 && memo.cls == cls && memo.fill == fill && memo.width == width &&
        memo.dashes == dashes && memo.colour == colour)
      return memo.style;
    std::string attrs =
        fill ? " fill=\"" + colour + "\" fill-rule=\"evenodd\""
             : " stroke=\"" + colour + "\" stroke-width=\"" + Num(width) + "\"" + dashes;
    const auto [it, added] = ids.try_emplace(cls + attrs, static_cast<int>(styles.size()));
    if (added) styles.push_back({cls, std::move(attrs)});
    memo = {cls, colour, width, dashes, fill, it->second};
    return it->second;
  }

  std::uint64_t& PixelOf(const Box& b) {
    if (pixels.empty()) pixels.assign(columns * rows, 0);
    const double x = std::clamp(v.X((b.x0 + b.x1) / 2), 0.0, columns - 1.0);
    const double y = std::clamp(v.Y((b.y0 + b.y1) / 2), 0.0, rows - 1.0);
    return pixels[static_cast<std::size_t>(y) * columns + static_cast<std::size_t>(x)];
  }

  void Close() {
    if (open < 0) return;
    out += '"';
    out += styles[open].attrs;
    out += "/>\n";
    open = -1;
  }

  // Continues the open path element when it has this style, else opens one.
  void Open(int style) {
    if (style == open) {
      out += ' ';
      return;
    }
    Close();
    out += "<path class=\"";
    out += styles[style].cls;
    out += "\" d=\"";
    open = style;
  }

  // A shape's path data; a small path or circle as a dot (round caps draw a
  // path of no length as one).
  void Data(const Shapes& g, const Shape& s, bool dot) {
    PathData d{out, v};
    if (dot) {
      const Box b = ShapeBox(g, s);
      const Pt c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
      d.To(c);
      d.To(c);
      return;
    }
    for (const Arc& a : Arcs(g, s)) d.Along(a);
    for (const Pt& q : Points(g, s)) d.To(q);
    if (s.form == Form::Polygon && !d.first) out += " Z";
  }

  // Writes the waiting shapes and starts a new epoch.
  void Flush() {
    std::stable_sort(small.begin(), small.end(),
                     [](const Small& a, const Small& b) { return a.style < b.style; });
    for (const Small& w : small) {
      Open(w.style);
      Data(*w.g, *w.s, w.s->form != Form::Polygon && (w.s->form == Form::Circle || w.s->arcs > 0));
    }
    small.clear();
    ++epoch;
  }

  void End() {
    Flush();
    Close();
  }

  void Emit(const Shapes& g, const Shape& s, const std::string& colour, double strokeWidth,
            bool dashes);
  void Vertices(const Shapes& g, std::string_view colour);
};

// One shape. colour: the display colour, or the highlight for the answer;
// strokeWidth in pixels.
void Writer::Emit(const Shapes& g, const Shape& s, const std::string& colour, double strokeWidth,
                  bool dashes) {
  const std::span<const Pt> pts = Points(g, s);
  const Pt p = pts.empty() ? Pt{0, 0} : pts[0];
  if (!Finite(p)) return;
  if (s.form == Form::Path || s.form == Form::Polygon || s.form == Form::Circle) {
    const Box b = ShapeBox(g, s);
    if (!(b.x0 <= b.x1)) return;
    const bool isSmall = (b.x1 - b.x0) * v.s < 1 && (b.y1 - b.y0) * v.s < 1;
    if (isSmall || s.form != Form::Circle) {
      const int style =
          StyleOf(s.cls, colour, s.form == Form::Polygon, s.thick ? strokeWidth * 3 : strokeWidth,
                  dashes ? Dashes(s.ltp) : "");
      if (isSmall) {
        std::uint64_t& px = PixelOf(b);
        if (px >> 32 == epoch) {
          small[(px & 0xFFFFFFFF) - 1] = {&g, &s, style};
        } else {
          small.push_back({&g, &s, style});
          px = epoch << 32 | small.size();
        }
        return;
      }
      Flush();
      Open(style);
      Data(g, s, false);
      return;
    }
  }
  End();
  const std::string cls = std::string(" class=\"") + s.cls + "\"";
  switch (s.form) {
    case Form::Circle:
      if (!std::isfinite(s.a)) return;
      out += "<circle" + cls + " cx=\"" + Num(v.X(p.x)) + "\" cy=\"" + Num(v.Y(p.y)) + "\" r=\"" +
             Num(s.a * v.s) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(strokeWidth) +
             "\"" + (dashes ? Dashes(s.ltp) : "") + "/>\n";
      break;
    case Form::Dot:
      out += "<circle" + cls + " cx=\"" + Num(v.X(p.x)) + "\" cy=\"" + Num(v.Y(p.y)) +
             "\" r=\"2.5\" fill=\"" + colour + "\"/>\n";
      break;
    case Form::Cross:
      out += "<path" + cls + " d=\"M-5 -5 L5 5 M-5 5 L5 -5\" transform=\"translate(" +
             Num(v.X(p.x)) + " " + Num(v.Y(p.y)) + ") rotate(" + Num(-s.a) + ")\" stroke=\"" +
             colour + "\" stroke-width=\"" + Num(strokeWidth) + "\"/>\n";
      break;
    case Form::Label: {
      // Legible however small the text is in the drawing.
      const Label& l = g.labels[s.label];
      const double size = std::clamp(l.height * v.s, 6.0, 400.0);
      out += "<text" + cls + " xml:space=\"preserve\" x=\"" + Num(v.X(p.x)) + "\" y=\"" +
             Num(v.Y(p.y)) + "\" font-size=\"" + Num(size) + "\" fill=\"" + colour +
             "\" transform=\"rotate(" + Num(-l.angle) + " " + Num(v.X(p.x)) + " " + Num(v.Y(p.y)) +
             ")\">" + XmlText(l.text) + "</text>\n";
      break;
    }
    default:
      break;
  }
}

// The vertices of a group's lines, the midpoints the answer was built from,
// as dots over the lines; one dot a pixel.
void Writer::Vertices(const Shapes& g, std::string_view colour) {
  End();
  for (const Shape& s : g.shapes) {
    if (std::string_view(s.cls) != "line") continue;
    for (const Pt& p : Points(g, s)) {
      Box b;
      b.Add(p);
      if (!(b.x0 <= b.x1)) continue;
      std::uint64_t& px = PixelOf(b);
      if (px >> 32 == epoch) continue;
      px = epoch << 32;
      AppendVertex(out, v, p, colour);
    }
  }
  ++epoch;
}

// The round step (1, 2 or 5 times a power of ten) nearest below a quarter
// of the drawing's width.
double BarLength(double span) {
  const double target = span / 4;
  if (!(target > 0) || !std::isfinite(target)) return 0;
  // The power of ten at or below the target, from exact powers (a quotient
  // by one below 1), without the C library's logarithm and power.
  double p = 1.0;
  if (target >= 1) {
    while (p * 10 <= target) p *= 10;
  } else {
    double d = 10.0;
    while (1 / d > target) d *= 10;
    p = 1 / d;
  }
  for (double f : {5.0, 2.0, 1.0})
    if (f * p <= target) return f * p;
  return p;
}

std::string BarLabel(double len, bool onSheet) {
  return plat::Utf16ToUtf8(FloatToText(len)) + (onSheet ? " mm on sheet" : " mm");
}

void EmitScaleBar(std::string& out, const View& v, double height, bool onSheet) {
  const double len = BarLength((kSheetWidth - 2 * kMargin) / v.s);
  if (len <= 0) return;
  const double x0 = kMargin, x1 = kMargin + len * v.s, y = height - kBarStrip / 2;
  out += "<g class=\"scale\" stroke=\"#000000\" stroke-width=\"1.5\">\n";
  out += "<path d=\"M" + Num(x0) + " " + Num(y) + " L" + Num(x1) + " " + Num(y) + " M" + Num(x0) +
         " " + Num(y - 5) + " L" + Num(x0) + " " + Num(y + 5) + " M" + Num(x1) + " " + Num(y - 5) +
         " L" + Num(x1) + " " + Num(y + 5) + "\"/>\n";
  out += "<text x=\"" + Num(x1 + 8) + "\" y=\"" + Num(y + 5) +
         "\" font-size=\"14\" stroke=\"none\" fill=\"#000000\">" + BarLabel(len, onSheet) +
         "</text>\n</g>\n";
}

void EmitIndPoints(std::string& out, const View& v, const std::vector<IndPoint>& pts) {
  if (pts.empty()) return;
  out += "<g class=\"indicated\" stroke=\"" + std::string(kPointColour) +
         "\" stroke-width=\"1.5\" fill=\"none\">\n";
  for (const IndPoint& ip : pts) {
    if (!Finite(ip.p)) continue;
    const std::string x = Num(v.X(ip.p.x)), y = Num(v.Y(ip.p.y));
    out += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"7\"/>\n";
    out += "<path d=\"M" + Num(v.X(ip.p.x) - 11) + " " + y + " L" + Num(v.X(ip.p.x) + 11) + " " +
           y + " M" + x + " " + Num(v.Y(ip.p.y) - 11) + " L" + x + " " + Num(v.Y(ip.p.y) + 11) +
           "\"/>\n";
    out += "<text x=\"" + Num(v.X(ip.p.x) + 10) + "\" y=\"" + Num(v.Y(ip.p.y) - 10) +
           "\" font-size=\"16\" font-weight=\"bold\" stroke=\"none\" fill=\"" +
           std::string(kPointColour) + "\">" + std::to_string(ip.no) + "</text>\n";
  }
  out += "</g>\n";
}

}  // namespace

std::string RenderSvg(const TJGdata* selection, const TJGdata* answer, const TJGdata* equidistant) {
  Shapes sel, ans, equi;
  std::vector<IndPoint> ipts;
  if (selection) {
    CollectShapes(*selection, sel);
    CollectIndPoints(*selection, ipts);
  }
  if (answer) {
    CollectShapes(*answer, ans);
    CollectIndPoints(*answer, ipts);
  }
  if (equidistant) CollectShapes(*equidistant, equi);

  Box box;
  AddToBox(box, sel);
  AddToBox(box, ans);
  AddToBox(box, equi);
  for (const IndPoint& ip : ipts) box.Add(ip.p);
  double width = 0, height = 0;
  const View v = Fit(box, width, height);

  // Room for the text ahead, so that it is not copied as it grows: about
  // what a shape takes, each point's numbers and the answers' vertex dots.
  std::size_t room = 4096;
  for (const auto* group : {&sel, &ans, &ans, &equi})
    room += 96 * group->shapes.size() + 16 * group->pts.size() + 64 * group->arcs.size();
  for (const auto* group : {&ans, &equi}) room += 64 * group->pts.size();
  std::string out;
  out.reserve(room);
  // Hundreds of megabytes for a large drawing: on small pages the first
  // touch of each page costs more than the text written into it.
  plat::AdviseLarge(out.data(), out.capacity());
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\">\n";
  out += "<rect class=\"sheet\" width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out +=
      "<g font-family=\"IPAGothic, IPAexGothic, 'Noto Sans CJK JP', sans-serif\" fill=\"none\" "
      "stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";

  Writer w{out, v, static_cast<std::size_t>(std::ceil(width)),
           static_cast<std::size_t>(std::ceil(height))};
  out += "<g class=\"selection\">\n";
  for (const Shape& s : sel.shapes) w.Emit(sel, s, Hex(s.rgb), 1.2, true);
  w.End();
  out += "</g>\n";

  if (!ans.shapes.empty()) {
    out += "<g class=\"answer-halo\" opacity=\"0.6\">\n";
    for (const Shape& s : ans.shapes) w.Emit(ans, s, std::string(kHaloColour), 9.0, false);
    w.End();
    out += "</g>\n<g class=\"answer\">\n";
    for (const Shape& s : ans.shapes) w.Emit(ans, s, std::string(kAnswerColour), 2.2, false);
    w.Vertices(ans, kAnswerColour);
    out += "</g>\n";
  }
  if (!equi.shapes.empty()) {
    const std::string colour(kEquidistantColour);
    out += "<g class=\"equidistant\">\n";
    for (const Shape& s : equi.shapes) w.Emit(equi, s, colour, 2.2, false);
    w.Vertices(equi, colour);
    out += "</g>\n";
    // Which line is which.
    const double y = kMargin / 2;
    out += "<g class=\"legend\" font-size=\"14\" stroke=\"none\">\n";
    out += "<rect x=\"" + Num(kMargin) + "\" y=\"" + Num(y - 5) +
           "\" width=\"24\" height=\"4\" fill=\"" + std::string(kAnswerColour) + "\"/>\n";
    out += "<text x=\"" + Num(kMargin + 30) + "\" y=\"" + Num(y) +
           "\" fill=\"#000000\">midpoints of the pairs</text>\n";
    out += "<rect x=\"" + Num(kMargin + 250) + "\" y=\"" + Num(y - 5) +
           "\" width=\"24\" height=\"4\" fill=\"" + colour + "\"/>\n";
    out += "<text x=\"" + Num(kMargin + 280) + "\" y=\"" + Num(y) +
           "\" fill=\"#000000\">equidistant</text>\n</g>\n";
  }

  EmitIndPoints(out, v, ipts);
  const bool onSheet = (selection && selection->Zusun) || (answer && answer->Zusun) ||
                       (equidistant && equidistant->Zusun);
  EmitScaleBar(out, v, height, onSheet);
  out += "</g>\n</svg>\n";
  return out;
}

void AppendFixed2(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0.0;
  // Most numbers of a picture are far from a tie: v * 100 rounded is then
  // the nearest integer to the exact product, so its digits are the
  // correctly rounded ones. Below 1e9 the product's rounding error is under
  // 2^-17, so an integer within 0.49 of the rounded product is within 0.5
  // of the exact one. The rest, ties and near-ties among them, go through
  // std::to_chars.
  const double p = v * 100.0;
  const double r = std::floor(p + 0.5);
  if (std::fabs(v) < 1e9 && std::fabs(p - r) < 0.49) {
    if (r == 0) {
      out.append("0.00");
      return;
    }
    char buf[32];
    char* e = buf + sizeof buf;
    auto m = static_cast<std::uint64_t>(std::fabs(r));
    *--e = static_cast<char>('0' + m % 10);
    m /= 10;
    *--e = static_cast<char>('0' + m % 10);
    m /= 10;
    *--e = '.';
    do {
      *--e = static_cast<char>('0' + m % 10);
      m /= 10;
    } while (m != 0);
    if (r < 0) *--e = '-';
    out.append(e, static_cast<std::size_t>(buf + sizeof buf - e));
    return;
  }
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  const std::string_view s(buf, static_cast<std::size_t>(end - buf));
  out.append(s == "-0.00" ? std::string_view("0.00") : s);
}

std::vector<TPntField2> AnswerVertices(const TJGdata& answer) {
  std::vector<TPntField2> out;
  for (int i = 0; i < answer.EntLineN; ++i) {
    const TJwwEntLine& l = answer.EntLine[i];
    if (out.empty()) out.push_back({l.x1, l.y1});
    out.push_back({l.x2, l.y2});
  }
  return out;
}

std::vector<LineDeviation> MeasureDeviations(const TJGdata& selection,
                                             const std::vector<const TJGdata*>& answers) {
  PieceIndex index1, index2;
  {
    std::vector<ChainPiece> c1, c2;
    TraceCurves(selection, c1, c2);
    index1 = PieceIndex(c1);
    index2 = PieceIndex(c2);
  }
  std::vector<LineDeviation> out;
  for (const TJGdata* answer : answers) {
    LineDeviation d;
    double sum = 0.0;
    PieceIndex::Hint near1, near2;
    const std::uint64_t work = index1.Work() + index2.Work();
    // AnswerVertices' points in its order, read from the lines in place.
    auto vertex = [&](double x, double y) {
      const double d1 = index1.Distance(x, y, near1);
      const double dev = std::fabs(d1 - index2.Distance(x, y, near2));
      d.notFinite += !std::isfinite(dev);
      d.worst = std::max(d.worst, dev);
      sum += dev;
      ++d.vertices;
    };
    for (int i = 0; i < answer->EntLineN; ++i) {
      const TJwwEntLine& l = answer->EntLine[i];
      if (i == 0) vertex(l.x1, l.y1);
      vertex(l.x2, l.y2);
    }
    d.mean = d.vertices > 0 ? sum / d.vertices : 0.0;
    d.measured = static_cast<long long>(index1.Work() + index2.Work() - work);
    out.push_back(d);
  }
  return out;
}

LineDeviation MeasureDeviation(const TJGdata& selection, const TJGdata& answer) {
  return MeasureDeviations(selection, {&answer}).front();
}

std::string DeviationText(const LineDeviation& d) {
  // A vertex whose deviation is not a number is passed over by the worst
  // and spoils the mean: with one such, neither says anything.
  auto value = [&d](double v) {
    if (d.notFinite > 0 || !std::isfinite(v)) return std::string("not finite");
    std::ostringstream s;
    s << v;
    return s.str();
  };
  std::string text = "worst |d1 - d2| " + value(d.worst) + ", mean " + value(d.mean) + " over " +
                     std::to_string(d.vertices) + " vertices";
  if (d.notFinite > 0) text += " (" + std::to_string(d.notFinite) + " not finite)";
  return text;
}
