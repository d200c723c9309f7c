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
#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "helpers/ZOrder.h"
#include "platform/Codepage.h"
#include "platform/LargeMemory.h"
#include "tool/Equidistant.h"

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

template <class T>
const T* At(const JwwArray<T>& v, int count, int i) {
  return (i >= 0 && i < count && i < static_cast<int>(v.size())) ? &v[i] : nullptr;
}

// What CollectShapes will add: the shapes and their points, arcs and
// labels, so that each array is allocated once at its full size.
struct Counts {
  std::size_t shapes = 0, pts = 0, arcs = 0, labels = 0;
  void Add(std::size_t s, std::size_t p, std::size_t a, std::size_t l) {
    shapes += s, pts += p, arcs += a, labels += l;
  }
};

Counts CountShapes(const TJGdata& jg, int n) {
  Counts c;
  for (int i = 0; i < n; ++i) {
    switch (jg.EntNo[i].yn) {
      case kEntLine:
      case kEntSld2:
        c.Add(1, 2, 0, 0);
        break;
      case kEntCirc:
      case kEntPnt:
      case kEntMark:
        c.Add(1, 1, 0, 0);
        break;
      case kEntText:
        c.Add(1, 1, 0, 1);
        break;
      case kEntDim:
        c.Add(2, 3, 0, 1);
        break;
      case kEntArc:
        c.Add(1, 0, 1, 0);
        break;
      case kEntSld3:
        c.Add(1, 3, 0, 0);
        break;
      case kEntSld4:
        c.Add(1, 4, 0, 0);
        break;
      case kEntSldC:
      case kEntSldE:
      case kEntSldO:
      case kEntSldG:
        c.Add(1, 1, 2, 0);
        break;
      default:
        break;
    }
  }
  return c;
}

// Every stored entity in store order; block insertions are not drawn.
void CollectShapes(const TJGdata& jg, Shapes& out) {
  const int n = std::min<int>(jg.EntN, static_cast<int>(jg.EntNo.size()));
  // An upper bound: an entity whose record is missing, or a circle of no
  // radius, adds nothing.
  const Counts c = CountShapes(jg, n);
  out.shapes.reserve(c.shapes);
  out.pts.reserve(c.pts);
  out.arcs.reserve(c.arcs);
  out.labels.reserve(c.labels);
  for (int i = 0; i < n; ++i) {
    const int k = jg.EntNo[i].no;
    switch (jg.EntNo[i].yn) {
      case kEntLine:
        if (auto* l = At(jg.EntLine, jg.EntLineN, k)) AddLine(out, "line", *l);
        break;
      case kEntCirc:
        if (auto* c = At(jg.EntCirc, jg.EntCircN, k); c && c->cr > 0) {
          Shape s;
          s.form = Form::Circle;
          s.cls = "circle";
          s.a = c->cr;
          s.rgb = TJGdata::GetColorDisp(c->att.Col);
          s.ltp = c->att.Ltp;
          AddPoints(out, s, {{c->cx, c->cy}});
        }
        break;
      case kEntArc:
        if (auto* a = At(jg.EntArc, jg.EntArcN, k)) {
          Shape s;
          s.cls = "arc";
          s.rgb = TJGdata::GetColorDisp(a->att.Col);
          s.ltp = a->att.Ltp;
          AddArcs(out, s, {MakeArc(a->cx, a->cy, a->cr, a->he, a->ka, a->sa, Sweep(a->sa, a->ea))},
                  {});
        }
        break;
      case kEntText:
        if (auto* t = At(jg.EntText, jg.EntTextN, k)) AddText(out, "text", jg, *t);
        break;
      case kEntPnt:
        if (auto* p = At(jg.EntPnt, jg.EntPntN, k)) {
          Shape s;
          s.form = Form::Dot;
          s.cls = "point";
          s.rgb = TJGdata::GetColorDisp(p->att.Col);
          AddPoints(out, s, {{p->px, p->py}});
        }
        break;
      case kEntMark:
        if (auto* m = At(jg.EntMark, jg.EntMarkN, k)) {
          Shape s;
          s.form = Form::Cross;
          s.cls = "mark";
          s.rgb = TJGdata::GetColorDisp(m->att.Col);
          s.a = m->ang;
          AddPoints(out, s, {{m->px, m->py}});
        }
        break;
      case kEntDim:
        if (auto* d = At(jg.EntDim, jg.EntDimN, k)) {
          AddLine(out, "dim", d->lin);
          AddText(out, "dim-text", jg, d->txt);
        }
        break;
      case kEntSld2:
        if (auto* q = At(jg.EntSld2, jg.EntSld2N, k)) {
          Shape s;
          s.cls = "solid";
          s.rgb = SolidRgb(q->att, q->Color);
          s.thick = true;
          AddPoints(out, s, {{q->x1, q->y1}, {q->x2, q->y2}});
        }
        break;
      case kEntSld3:
        if (auto* q = At(jg.EntSld3, jg.EntSld3N, k)) {
          Shape s;
          s.form = Form::Polygon;
          s.cls = "solid";
          s.rgb = SolidRgb(q->att, q->Color);
          AddPoints(out, s, {{q->x1, q->y1}, {q->x2, q->y2}, {q->x3, q->y3}});
        }
        break;
      case kEntSld4:
        if (auto* q = At(jg.EntSld4, jg.EntSld4N, k)) {
          Shape s;
          s.form = Form::Polygon;
          s.cls = "solid";
          s.rgb = SolidRgb(q->att, q->Color);
          AddPoints(out, s, {{q->x1, q->y1}, {q->x2, q->y2}, {q->x3, q->y3}, {q->x4, q->y4}});
        }
        break;
      case kEntSldC:
      case kEntSldE: {
        const bool c = jg.EntNo[i].yn == kEntSldC;
        if (auto* q = c ? At(jg.EntSldC, jg.EntSldCN, k) : At(jg.EntSldE, jg.EntSldEN, k))
          AddSector(out, "solid", q->att, q->Color, q->cx, q->cy, q->cr, q->he, q->ka, q->sa, q->da,
                    0.0);
        break;
      }
      case kEntSldO:
      case kEntSldG: {
        const bool o = jg.EntNo[i].yn == kEntSldO;
        if (auto* q = o ? At(jg.EntSldO, jg.EntSldON, k) : At(jg.EntSldG, jg.EntSldGN, k))
          AddSector(out, "solid", q->att, q->Color, q->cx, q->cy, q->cr, q->he, q->ka, q->sa, q->da,
                    q->ri);
        break;
      }
      default:
        break;
    }
  }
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

namespace {

// The pieces of a chain in a tree of boxes, for the distance to the nearest
// piece without measuring every piece for every vertex. A subtree is passed
// over only when its box lies farther than the best distance found plus a
// margin far wider than the rounding of the distances, so the answer is
// the plain scan's to the bit. Pieces whose box is not finite are measured
// for every point.
//
// The tree is packed: the pieces sorted along a Z-order curve of their
// boxes' centres (a radix sort, linear), runs of kLeaf neighbours as the
// leaves, pairs of neighbouring nodes as the parents. A build is linear,
// and the pieces of a leaf lie together in memory, so that a run of nearby
// vertices reads neighbouring memory.
//
// A line is kept as its two ends (40 bytes instead of a whole ChainPiece's
// 152), in the tree's order; an arc as its place in `arcs`.
struct Piece {
  double x1, y1, x2, y2;  // a line's ends
  int arc;                // the arc's place in arcs, -1 for a line
};

struct PieceTree {
  struct Node {
    double minx, miny, maxx, maxy;
    int lo, hi;       // its pieces, pieces[lo, hi)
    int left = -1;    // children, -1 for a leaf
    int right = -1;   // -1 when it has one child only
    int parent = -1;  // -1 for the root
  };
  std::vector<ChainPiece> arcs;
  std::vector<Piece> pieces, loose;
  std::vector<Node> nodes;  // leaves first, the root last
};

constexpr int kLeaf = 8;

bool FiniteBox(const ChainPiece& c) {
  return std::isfinite(c.minx) && std::isfinite(c.miny) && std::isfinite(c.maxx) &&
         std::isfinite(c.maxy);
}

struct Bounds {
  double minx, miny, maxx, maxy;
};

// The piece's box, as ChainPieces puts it on the piece.
Bounds BoundsOf(const PieceTree& t, const Piece& p) {
  if (p.arc >= 0) {
    const ChainPiece& c = t.arcs[p.arc];
    return {c.minx, c.miny, c.maxx, c.maxy};
  }
  return {std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2), std::max(p.y1, p.y2)};
}

// PieceDistance of the piece.
inline double Distance(const PieceTree& t, const Piece& p, double x, double y) {
  return p.arc < 0 ? SegmentDistance(p.x1, p.y1, p.x2, p.y2, x, y)
                   : PieceDistance(t.arcs[p.arc], x, y);
}

// v's place between lo and hi (lo <= v <= hi, all finite) as a 32-bit
// number; halved first so that no difference overflows.
std::uint64_t Quantise(double v, double lo, double hi) {
  const double span = hi * 0.5 - lo * 0.5;
  if (!(span > 0)) return 0;
  const double t = std::clamp((v * 0.5 - lo * 0.5) / span, 0.0, 1.0);
  return static_cast<std::uint64_t>(t * 4294967295.0);
}

void BuildTree(PieceTree& t, const std::vector<TPntField>& pnt, const TJGdata& jg,
               const TracedChain& chain) {
  // The finite pieces' places in the chain and their keys on the Z-order
  // curve of their boxes' centres; the pieces themselves are built again in
  // the tree's order below (a line from its ends, an arc looked up), so that
  // no copy of them in chain order takes fresh memory.
  const std::vector<int>& entries = chain.entries;
  std::vector<int> from, arcAt;  // a finite piece's place in the chain; an arc's
  std::vector<double> cx, cy;    // the boxes' centres
  from.reserve(entries.size());
  cx.reserve(entries.size());
  cy.reserve(entries.size());
  auto centre = [](double a, double b) { return a * 0.5 + b * 0.5; };
  double lox = std::numeric_limits<double>::infinity(), loy = lox, hix = -lox, hiy = -lox;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const ChainPiece c = PieceOf(pnt, jg, entries, k, chain.sx, chain.sy);
    Piece p{c.x1, c.y1, c.x2, c.y2, -1};
    if (c.arc) {
      p.arc = static_cast<int>(t.arcs.size());
      t.arcs.push_back(c);
      arcAt.push_back(static_cast<int>(k));
    }
    if (!FiniteBox(c)) {
      t.loose.push_back(p);
      continue;
    }
    const double x = centre(c.minx, c.maxx), y = centre(c.miny, c.maxy);
    from.push_back(static_cast<int>(k));
    cx.push_back(x);
    cy.push_back(y);
    lox = std::min(lox, x);
    hix = std::max(hix, x);
    loy = std::min(loy, y);
    hiy = std::max(hiy, y);
  }
  const int n = static_cast<int>(from.size());
  if (n == 0) return;
  std::vector<std::uint64_t> key(n), key2(n);
  for (int k = 0; k < n; ++k) {
    key[k] = SpreadBits(Quantise(cx[k], lox, hix)) | SpreadBits(Quantise(cy[k], loy, hiy)) << 1;
  }
  std::vector<double>().swap(cx);
  std::vector<double>().swap(cy);
  // Least significant digit first, 16 bits a pass; stable, so that equal
  // keys keep the chain's order.
  std::vector<int> order = std::move(from), order2(n);
  std::vector<int> count(1 << 16);
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(count.begin(), count.end(), 0);
    for (int k = 0; k < n; ++k) ++count[(key[k] >> shift) & 0xFFFF];
    if (count[(key[0] >> shift) & 0xFFFF] == n) continue;  // one digit throughout
    int sum = 0;
    for (int& c : count) {
      const int here = c;
      c = sum;
      sum += here;
    }
    for (int k = 0; k < n; ++k) {
      const int to = count[(key[k] >> shift) & 0xFFFF]++;
      key2[to] = key[k];
      order2[to] = order[k];
    }
    key.swap(key2);
    order.swap(order2);
  }
  t.pieces.reserve(n);
  plat::AdviseLarge(t.pieces.data(), t.pieces.capacity() * sizeof(Piece));
  for (int k = 0; k < n; ++k) {
    const std::size_t at = static_cast<std::size_t>(order[k]);
    if (pnt[entries[at]].t1 != 0) {
      const auto arc = std::lower_bound(arcAt.begin(), arcAt.end(), order[k]);
      t.pieces.push_back({0, 0, 0, 0, static_cast<int>(arc - arcAt.begin())});
    } else {
      const ChainPiece c = PieceOf(pnt, jg, entries, at, chain.sx, chain.sy);
      t.pieces.push_back({c.x1, c.y1, c.x2, c.y2, -1});
    }
  }

  // The leaves, then each level's neighbours paired up to the root.
  t.nodes.reserve(2 * (n / kLeaf + 1) + 64);
  for (int lo = 0; lo < n; lo += kLeaf) {
    PieceTree::Node leaf{
        std::numeric_limits<double>::infinity(), 0, 0, 0, lo, std::min(n, lo + kLeaf)};
    leaf.miny = leaf.minx;
    leaf.maxx = leaf.maxy = -leaf.minx;
    for (int i = leaf.lo; i < leaf.hi; ++i) {
      const Bounds c = BoundsOf(t, t.pieces[i]);
      leaf.minx = std::min(leaf.minx, c.minx);
      leaf.miny = std::min(leaf.miny, c.miny);
      leaf.maxx = std::max(leaf.maxx, c.maxx);
      leaf.maxy = std::max(leaf.maxy, c.maxy);
    }
    t.nodes.push_back(leaf);
  }
  int first = 0, last = static_cast<int>(t.nodes.size());  // the level below
  while (last - first > 1) {
    for (int a = first; a < last; a += 2) {
      const int up = static_cast<int>(t.nodes.size());
      PieceTree::Node p = t.nodes[a];
      p.left = a;
      // The copy holds a's own children: a parent of one child has none
      // on the right, or the search would measure that grandchild twice.
      p.right = -1;
      p.parent = -1;
      t.nodes[a].parent = up;
      if (a + 1 < last) {
        const PieceTree::Node& b = t.nodes[a + 1];
        p.minx = std::min(p.minx, b.minx);
        p.miny = std::min(p.miny, b.miny);
        p.maxx = std::max(p.maxx, b.maxx);
        p.maxy = std::max(p.maxy, b.maxy);
        p.hi = b.hi;
        p.right = a + 1;
        t.nodes[a + 1].parent = up;
      }
      t.nodes.push_back(p);
    }
    first = last;
    last = static_cast<int>(t.nodes.size());
  }
}

double BoxDistance(const PieceTree::Node& n, double x, double y) {
  const double dx = std::max({n.minx - x, 0.0, x - n.maxx});
  const double dy = std::max({n.miny - y, 0.0, y - n.maxy});
  return std::sqrt(dx * dx + dy * dy);
}

// ChainDistance's answer. `near` is the place in t.order of the nearest
// piece found, kept from one vertex to the next: an answer's vertices follow
// the chains, so that piece's leaf gives a tight bound at once and the
// search prunes almost everything else. `work` counts the pieces measured.
double TreeDistance(const PieceTree& t, double x, double y, int& near, long long& work) {
  // A coordinate that is not finite makes every piece's distance infinite or
  // NaN (the difference of that coordinate and a piece's is never finite),
  // and the plain scan's minimum ignores NaN: it stays at its start.
  if (!std::isfinite(x) || !std::isfinite(y)) return std::numeric_limits<double>::infinity();
  double best = std::numeric_limits<double>::infinity();
  for (const Piece& p : t.loose) best = std::min(best, Distance(t, p, x, y));
  work += static_cast<long long>(t.loose.size());
  if (t.nodes.empty()) return best;
  auto measure = [&](const PieceTree::Node& leaf) {
    for (int i = leaf.lo; i < leaf.hi; ++i) {
      const double d = Distance(t, t.pieces[i], x, y);
      if (d < best) {
        best = d;
        near = i;
      }
    }
    work += leaf.hi - leaf.lo;
  };
  // The margin: a distance is computed to within a few units in the last
  // place of the coordinates involved (an arc's own extent is in its padded
  // box), far below a billionth of them. A wider margin only measures more
  // leaves, the more so the farther the chains lie from the origin.
  const double scale = std::fabs(x) + std::fabs(y);
  auto far = [&](const PieceTree::Node& n) {
    return BoxDistance(n, x, y) > best + 1e-9 * (best + scale);
  };
  // Each level halves the nodes, so the depth stays below 32 and the stack
  // holds at most one waiting sibling per level.
  int stack[64];
  auto search = [&](int from) {
    int top = 0;
    stack[top++] = from;
    while (top > 0) {
      const PieceTree::Node& n = t.nodes[stack[--top]];
      if (far(n)) continue;
      if (n.left < 0) {
        measure(n);
        continue;
      }
      if (n.right < 0) {
        stack[top++] = n.left;
        continue;
      }
      // The nearer child first, so that its pieces prune the other's.
      const int a = n.left, b = n.right;
      const bool aFirst = BoxDistance(t.nodes[a], x, y) <= BoxDistance(t.nodes[b], x, y);
      stack[top++] = aFirst ? b : a;
      stack[top++] = aFirst ? a : b;
    }
  };
  if (near < 0) {
    search(static_cast<int>(t.nodes.size()) - 1);
    return best;
  }
  // From the last vertex's leaf up to the root: its pieces first (the
  // minimum does not depend on the order the pieces are measured in), then
  // the sibling of every node on the way, which together hold every other
  // piece. Along a chain the leaf's bound passes over the siblings at once.
  int k = near / kLeaf;
  measure(t.nodes[k]);
  for (int up = t.nodes[k].parent; up >= 0; k = up, up = t.nodes[up].parent) {
    const PieceTree::Node& p = t.nodes[up];
    const int sibling = p.left == k ? p.right : p.left;
    if (sibling >= 0) search(sibling);
  }
  return best;
}

}  // namespace

std::vector<LineDeviation> MeasureDeviations(const TJGdata& selection,
                                             const std::vector<const TJGdata*>& answers) {
  std::vector<TPntField> pnt;
  TracedChain c1, c2;
  TraceChains(selection, pnt, c1, c2);
  PieceTree t1, t2;
  BuildTree(t1, pnt, selection, c1);
  BuildTree(t2, pnt, selection, c2);
  std::vector<LineDeviation> out;
  for (const TJGdata* answer : answers) {
    LineDeviation d;
    double sum = 0.0;
    int near1 = -1, near2 = -1;
    // AnswerVertices' points in its order, read from the lines in place.
    auto vertex = [&](double x, double y) {
      const double d1 = TreeDistance(t1, x, y, near1, d.measured);
      const double dev = std::fabs(d1 - TreeDistance(t2, x, y, near2, d.measured));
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
