// MyFunc: length of, and walk along, circular and elliptic arcs. A circular
// arc has a closed form; an elliptic one is walked in a fixed number of
// parametric steps, each measured as the circular arc through three
// consecutive sample points (or as a straight piece where they give none).
//
// A walk runs thousands of steps, so what stays the same within one arc is
// computed once and each step reuses what the previous one computed; the
// steps go in blocks, stage by stage, and the test whether three points
// give a circle is settled in plain arithmetic where its bound allows. Every
// value is still produced by the same operations, in the same order, on the
// same operands as the plain formulas: the results are the same to the bit.
#include <cmath>

#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "helpers/Tolerance.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586477;
constexpr int kSteps = 3600;
// The degree factor of RotatePoint (pi cut after 15 digits, over 180): the
// tilt is turned exactly as RotatePoint turns it.
constexpr double kDegree = 0.017453292519943277778;

struct Pt {
  double x, y;
};

bool IsCircular(double he) { return std::fabs(he - 1) <= kTolerance; }

double ToRadians(double deg) { return deg / 180 * kPi; }

// Counter-clockwise sweep from sa to ea in degrees, normalised once.
double Sweep(double sa, double ea) {
  double d = ea - sa;
  if (d < 0) d = d + 360;
  return d;
}

// One tilted ellipse: what every sample point of a walk shares.
struct Ellipse {
  Ellipse(double cx_, double cy_, double r_, double he, double ka)
      : cx(cx_),
        cy(cy_),
        r(r_),
        rhe(r_ * he),
        cosK(CrCos(ka * kDegree)),
        sinK(CrSin(ka * kDegree)) {}

  // Point of parametric angle t: RotatePoint(cx + r cos t, cy + r he sin t,
  // cx, cy, ka) with the turn's cosine and sine taken once.
  Pt At(double t) const {
    double sinT, cosT;
    CrSinCos(t, sinT, cosT);
    return From(sinT, cosT);
  }

  // The same from the sine and cosine of t.
  Pt From(double sinT, double cosT) const {
    const double x = cx + r * cosT;
    const double y = cy + rhe * sinT;
    return {cx + (x - cx) * cosK - (y - cy) * sinK, cy + (x - cx) * sinK + (y - cy) * cosK};
  }

  double cx, cy, r;
  double rhe;  // r * he, as the product r * he * sin(t) forms it first
  double cosK, sinK;
};

// Parametric angle of the ellipse point in the direction of (x, y) from the
// centre: the point is untilted and the ellipse stretched back to a circle.
double ParametricAngle(double x, double y, double cx, double cy, double he, double ka) {
  double u = 0, v = 0;
  RotatePoint(x - cx, y - cy, 0, 0, -ka, u, v);
  v = v / he;
  return AngleOf(u, v);
}

// The circle through three sample points, as CircleFrom3Points finds it,
// with what a step needs: centre m, radius rho and the directions a0 and a1
// of p0 and p1 from m (ok false where the points give no circle).
// CircleFrom3Points computes those two directions on its way (and a third,
// and the arc's orientation, which a step does not need); the step takes
// them from here instead of computing them again.
struct Circle {
  double mx, my, rho, a0, a1;
  bool ok;
};

// Steps per block. One step is a chain of dependent calls (the chord's
// direction, its sine and cosine, the circle, its two directions), while
// the steps themselves are independent of each other: the walks take the
// calls of a block of steps stage by stage, so that the calls of one stage
// can overlap. Each value is computed as the plain step computes it.
constexpr int kBlock = 32;

// Whether the distance of p2 from the line through p0 and p1, as the
// rotation in PointLineDistance computes it, is at least kTolerance. That
// rotation's only use is this answer, and sample points lie far from each
// other's lines: the distance in plain arithmetic, cross product over chord
// length, with a bound on how far the rotation's can lie from it, settles
// nearly every step; the rotation runs only where the bound does not.
// The rotation's angle differs from the chord's exact direction by at most
// 1e-10 (AngleOf puts a direction within 1e-10 of the axis on it), plus
// roundings, which moves the distance by at most 1.0001e-10 (|ex| + |ey|);
// its sum adds roundings relative to |y1|, below 2^-51 |y1|.
bool FarFromChord(Pt p0, Pt p1, Pt p2) {
  const double x1 = p0.x, y1 = p0.y, x2 = p1.x, y2 = p1.y, x3 = p2.x, y3 = p2.y;
  const double dx = x2 - x1, dy = y2 - y1, ex = x3 - x1, ey = y3 - y1;
  // A chord shorter than AngleOf's zero vector has no direction to compare
  // (no branch: the walks take this test over a block in plain loops).
  const bool chord = (std::fabs(dx) >= 1e-14) | (std::fabs(dy) >= 1e-14);
  const double cross = ey * dx - ex * dy;
  const double dist = cross / std::sqrt(dx * dx + dy * dy);
  const double bound = 0x1p-48 * std::fabs(y1) + 2.1e-10 * (std::fabs(ex) + std::fabs(ey));
  // The factor covers the roundings relative to the distance itself.
  return chord & (std::fabs(dist) > (kTolerance + bound) * 1.000001);
}

// PointLineDistance(p0, p1, p2) >= kTolerance as the rotation finds it: p2
// turned about p0 by minus the direction of p0 to p1.
bool OffChord(Pt p0, Pt p1, Pt p2) {
  const double x1 = p0.x, y1 = p0.y, x2 = p1.x, y2 = p1.y, x3 = p2.x, y3 = p2.y;
  double sinG = 0, cosG = 0;
  CrSinCos(-AngleOf(x2 - x1, y2 - y1), sinG, cosG);
  const double off = y1 + (x3 - x1) * sinG + (y3 - y1) * cosG;
  return !(std::fabs(off - y1) < kTolerance);
}

// The circles through p[k], p[k + 1], p[k + 2] for k < n.
void CirclesThrough(const Pt* p, int n, Circle* c) {
  // Every step's chord test and circle in one plain loop without branches,
  // so that the compiler may take two steps per instruction (a circle
  // where the points give none is computed and left unused); which circles
  // count is settled after, in the order the plain step tests it.
  double far[kBlock], d[kBlock], mx[kBlock], my[kBlock], rho[kBlock];
  for (int k = 0; k < n; ++k) {
    const double x1 = p[k].x, y1 = p[k].y, x2 = p[k + 1].x, y2 = p[k + 1].y, x3 = p[k + 2].x,
                 y3 = p[k + 2].y;
    far[k] = FarFromChord(p[k], p[k + 1], p[k + 2]) ? 1.0 : 0.0;
    d[k] = (x3 - x2) * (y1 - y2) - (y3 - y2) * (x1 - x2);
    const double s1 = x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1;
    const double s3 = x2 * x2 + y2 * y2 - x3 * x3 - y3 * y3;
    my[k] = ((x3 - x2) * (-0.5) * s1 - (x1 - x2) * (-0.5) * s3) / d[k];
    mx[k] = ((y3 - y2) * (-0.5) * s1 - (y1 - y2) * (-0.5) * s3) / (-d[k]);
    rho[k] = std::sqrt((x1 - mx[k]) * (x1 - mx[k]) + (y1 - my[k]) * (y1 - my[k]));
  }
  for (int k = 0; k < n; ++k) {
    Circle& ck = c[k];
    ck.ok = (far[k] != 0 || OffChord(p[k], p[k + 1], p[k + 2])) &&
            !(std::fabs(d[k]) < kTolerance) && !(rho[k] < kTolerance);
    ck.mx = mx[k];
    ck.my = my[k];
    ck.rho = rho[k];
  }
  // The two directions of every circle found, in one batch.
  double dx[2 * kBlock] = {}, dy[2 * kBlock] = {}, a[2 * kBlock];
  int m = 0;
  for (int k = 0; k < n; ++k) {
    if (!c[k].ok) continue;
    dx[m] = p[k].x - c[k].mx;
    dy[m] = p[k].y - c[k].my;
    dx[m + 1] = p[k + 1].x - c[k].mx;
    dy[m + 1] = p[k + 1].y - c[k].my;
    m += 2;
  }
  AngleOfN(dx, dy, a, m);
  m = 0;
  for (int k = 0; k < n; ++k) {
    if (!c[k].ok) continue;
    c[k].a0 = a[m];
    c[k].a1 = a[m + 1];
    m += 2;
  }
}

// The walk's sample points: p[0] and p[1] are kept from the previous block
// (their angles already taken), p[2 ..] are the points of the next n
// angles, t advanced by step before each as the plain walk advances it.
void NextPoints(const Ellipse& e, double& t, double step, int n, Pt* p) {
  double ts[kBlock] = {};
  for (int k = 0; k < n; ++k) {
    t = t + step;
    ts[k] = t;
  }
  double sinT[kBlock], cosT[kBlock];
  CrSinCosN(ts, sinT, cosT, n);
  for (int k = 0; k < n; ++k) p[k + 2] = e.From(sinT[k], cosT[k]);
}

}  // namespace

double EllipseArcLength(double cx, double cy, double r, double he, double sa, double ea,
                        double ka) {
  (void)cx;  // a length does not depend on where the arc lies
  (void)cy;
  const double d = Sweep(sa, ea);
  if (IsCircular(he)) return r * ToRadians(d);

  const double step = ToRadians(d) / kSteps;
  const Ellipse e(0, 0, r, he, ka);  // sampled about the origin
  double t = ToRadians(sa);
  Pt p[kBlock + 2];
  p[0] = e.At(t);
  t = t + step;
  p[1] = e.At(t);
  Circle c[kBlock];
  double sum = 0;
  for (int i = 0; i < kSteps; i += kBlock) {
    const int n = kSteps - i < kBlock ? kSteps - i : kBlock;
    NextPoints(e, t, step, n, p);
    CirclesThrough(p, n, c);
    for (int k = 0; k < n; ++k) {
      double piece;
      if (c[k].ok) {
        double delta = c[k].a1 - c[k].a0;
        if (delta < 0) delta = delta + kTwoPi;
        piece = c[k].rho * delta;
      } else {
        piece = Distance(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
      }
      sum = sum + piece;
    }
    p[0] = p[n];
    p[1] = p[n + 1];
  }
  return sum;
}

void EllipseArcPointAt(double x0, double y0, double dir, double dist, double cx, double cy,
                       double r, double he, double sa, double ea, double ka, double& rx,
                       double& ry) {
  if (IsCircular(he)) {
    const double a = AngleOf(x0 - cx, y0 - cy);
    double s = dist / r;
    if (dir < 0) s = -s;
    rx = cx + r * CrCos(a + s);
    ry = cy + r * he * CrSin(a + s);
    return;
  }

  // A start point off the ellipse is replaced by the ellipse point in its
  // direction.
  const double t0 = ParametricAngle(x0, y0, cx, cy, he, ka);
  double d = Sweep(sa, ea);
  if (dir < 0) d = -d;
  // Each step is a fixed share of the whole sweep, wherever the walk starts.
  const double step = ToRadians(d) / kSteps;
  const Ellipse e(cx, cy, r, he, ka);

  double walked = 0;
  Pt p[kBlock + 2];
  p[0] = e.At(t0);
  double t = t0 + step;
  p[1] = e.At(t);
  Circle c[kBlock];
  // Blocks grow from a few steps: a short walk wastes little past its end.
  int n = 4;
  for (int count = 0;;) {
    if (n > kSteps - count) n = kSteps - count;
    NextPoints(e, t, step, n, p);
    CirclesThrough(p, n, c);
    for (int k = 0; k < n; ++k) {
      const Pt q0 = p[k], q1 = p[k + 1];
      double piece;
      if (c[k].ok) {
        const Circle& ck = c[k];
        double delta = step > 0 ? ck.a1 - ck.a0 : ck.a0 - ck.a1;
        if (delta < 0) delta = delta + kTwoPi;
        piece = ck.rho * delta;
        if (walked + piece >= dist) {
          // The point lies on this piece's circle; it is then put back on the
          // ellipse at its own parametric angle.
          const double phi =
              step > 0 ? ck.a0 + (dist - walked) / ck.rho : ck.a0 - (dist - walked) / ck.rho;
          const double px = ck.mx + ck.rho * CrCos(phi);
          const double py = ck.my + ck.rho * CrSin(phi);
          const Pt q = e.At(ParametricAngle(px, py, cx, cy, he, ka));
          rx = q.x;
          ry = q.y;
          return;
        }
      } else {
        piece = Distance(q0.x, q0.y, q1.x, q1.y);
        if (walked + piece >= dist) {
          const double phi = AngleOf(q1.x - q0.x, q1.y - q0.y);
          rx = q0.x + (dist - walked) * CrCos(phi);
          ry = q0.y + (dist - walked) * CrSin(phi);
          return;
        }
      }
      walked = walked + piece;
    }
    count += n;
    if (count == kSteps) {
      // Longer than the sweep supplies: the sample point one step beyond.
      rx = p[n + 1].x;
      ry = p[n + 1].y;
      return;
    }
    p[0] = p[n];
    p[1] = p[n + 1];
    if (n < kBlock) n *= 2;
  }
}
