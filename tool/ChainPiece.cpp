// The pieces of a traced chain, built from the endpoint table's entries.
#include "tool/ChainPiece.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exchange/JwwGaibu.h"
#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "platform/LargeMemory.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586477;
// The degree factor of RotatePoint, so that a tilt turns as it does there.
constexpr double kDegree = 0.017453292519943277778;
constexpr double kInf = std::numeric_limits<double>::infinity();

double Sq(double v) { return v * v; }

int OtherEnd(const std::vector<TPntField>& pnt, int a) { return pnt[a].t2 == 0 ? a + 1 : a - 1; }

// Parametric angle t on the arc from t0 through sweep.
bool OnArc(double t, double t0, double sweep) {
  double d = std::fmod(t - t0, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d <= sweep;
}

// Angle of (x, y) about the arc's centre in its untilted, unflattened frame
// (radians), as the tool measures an arc.
double FrameAngle(const TJwwEntArc& e, double x, double y) {
  double u = 0.0, v = 0.0;
  RotatePoint(x, y, e.cx, e.cy, -e.ka, u, v);
  v = e.cy + (v - e.cy) / e.he;
  return AngleOf(u - e.cx, v - e.cy);
}

void BoxOfLine(ChainPiece& c) {
  c.minx = std::min(c.x1, c.x2);
  c.maxx = std::max(c.x1, c.x2);
  c.miny = std::min(c.y1, c.y2);
  c.maxy = std::max(c.y1, c.y2);
}

ChainPiece ArcPiece(const TJwwEntArc& e, double from, double to, bool reversed) {
  ChainPiece c;
  c.arc = true;
  c.reversed = reversed;
  c.cx = e.cx;
  c.cy = e.cy;
  c.a = std::fabs(e.cr);
  c.b = std::fabs(e.cr * e.he);
  c.sx = e.cr < 0 ? -1.0 : 1.0;
  c.sy = e.cr * e.he < 0 ? -1.0 : 1.0;
  CrSinCos(e.ka * kDegree, c.sinK, c.cosK);
  double sweep = to - from;
  if (sweep < 0) sweep += kTwoPi;
  c.sweep = sweep;
  // A negative radius puts the point of angle t opposite.
  c.t0 = e.cr < 0 ? from - kPi : from;
  double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;
  ArcPoint(c, c.t0, sx, sy);
  ArcPoint(c, c.t0 + c.sweep, ex, ey);
  c.x1 = reversed ? ex : sx;
  c.y1 = reversed ? ey : sy;
  c.x2 = reversed ? sx : ex;
  c.y2 = reversed ? sy : ey;
  // The box of the arc itself: its ends and the points where x or y turn
  // that lie on it, widened by a few units in the last place.
  const double ax = c.cosK * c.sx * c.a, bx = -c.sinK * c.sy * c.b;
  const double ay = c.sinK * c.sx * c.a, by = c.cosK * c.sy * c.b;
  c.minx = c.miny = kInf;
  c.maxx = c.maxy = -kInf;
  auto add = [&c](double t) {
    double x = 0.0, y = 0.0;
    ArcPoint(c, t, x, y);
    c.minx = std::min(c.minx, x);
    c.maxx = std::max(c.maxx, x);
    c.miny = std::min(c.miny, y);
    c.maxy = std::max(c.maxy, y);
  };
  add(c.t0);
  add(c.t0 + c.sweep);
  for (double t : {CrAtan2(bx, ax), CrAtan2(by, ay)}) {
    if (OnArc(t, c.t0, c.sweep)) add(t);
    if (OnArc(t + kPi, c.t0, c.sweep)) add(t + kPi);
  }
  const double pad = 1e-12 * (c.a + std::fabs(c.cx) + std::fabs(c.cy));
  c.minx -= pad;
  c.miny -= pad;
  c.maxx += pad;
  c.maxy += pad;
  // Numbers too large for the turns: the box of the whole ellipse.
  if (!(c.minx <= c.maxx && c.miny <= c.maxy)) {
    const double hx = std::sqrt(Sq(ax) + Sq(bx)), hy = std::sqrt(Sq(ay) + Sq(by));
    c.minx = c.cx - hx;
    c.maxx = c.cx + hx;
    c.miny = c.cy - hy;
    c.maxy = c.cy + hy;
  }
  return c;
}

}  // namespace

void ArcPoint(const ChainPiece& c, double t, double& x, double& y) {
  double si = 0.0, co = 0.0;
  CrSinCos(t, si, co);
  const double ax = c.cosK * c.sx * c.a, bx = -c.sinK * c.sy * c.b;
  const double ay = c.sinK * c.sx * c.a, by = c.cosK * c.sy * c.b;
  x = c.cx + ax * co + bx * si;
  y = c.cy + ay * co + by * si;
}

ChainPiece PieceOf(const std::vector<TPntField>& pnt, const TJGdata& jg,
                   const std::vector<int>& entries, std::size_t k, double sx, double sy) {
  const int a = entries[k];
  const TPntField& e = pnt[a];
  const TPntField& q = pnt[OtherEnd(pnt, a)];
  const double px = k == 0 ? sx : e.x, py = k == 0 ? sy : e.y;
  if (e.t1 == 0) {
    ChainPiece c;
    c.x1 = px;
    c.y1 = py;
    c.x2 = q.x;
    c.y2 = q.y;
    BoxOfLine(c);
    return c;
  }
  const TJwwEntArc& arc = jg.EntArc[e.n];
  const double fp = FrameAngle(arc, px, py), fq = FrameAngle(arc, q.x, q.y);
  // Entered at its end, the arc runs clockwise back to its start.
  return e.t2 == 0 ? ArcPiece(arc, fp, fq, false) : ArcPiece(arc, fq, fp, true);
}

std::vector<ChainPiece> ChainPieces(const std::vector<TPntField>& pnt, const TJGdata& jg,
                                    const std::vector<int>& entries, double sx, double sy) {
  std::vector<ChainPiece> out;
  out.reserve(entries.size());
  // 160 bytes a piece: a long chain's pieces are hundreds of megabytes, each
  // small page of which would cost a fault on its first touch.
  plat::AdviseLarge(out.data(), out.capacity() * sizeof(ChainPiece));
  for (std::size_t k = 0; k < entries.size(); ++k)
    out.push_back(PieceOf(pnt, jg, entries, k, sx, sy));
  return out;
}
