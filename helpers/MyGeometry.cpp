// MyFunc: plane geometry. Every expression keeps the order of operations the
// results are defined by, so that both platforms print the same numbers.
#include <cmath>

#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"
#include "helpers/Tolerance.h"

namespace {

// pi cut after 15 significant digits: the degree factor and the full turn
// both derive from it, which keeps AngleOfDeg below 360.
constexpr double kDegree = 0.017453292519943277778;  // 3.14159265358979 / 180
constexpr double kTurn = 6.28318530717958;           // 2 * 3.14159265358979

constexpr double kZeroVector = 1e-14;  // below this on both axes a vector has no direction

}  // namespace

void SwapFloat(double& a, double& b) {
  const double t = a;
  a = b;
  b = t;
}

double RotateX(double x, double y, double cx, double cy, double a) {
  return cx + (x - cx) * CrCos(a) - (y - cy) * CrSin(a);
}

double RotateY(double x, double y, double cx, double cy, double a) {
  return cy + (x - cx) * CrSin(a) + (y - cy) * CrCos(a);
}

void RotatePoint(double x, double y, double cx, double cy, double angleDeg, double& rx,
                 double& ry) {
  const double a = angleDeg * kDegree;
  rx = RotateX(x, y, cx, cy, a);
  ry = RotateY(x, y, cx, cy, a);
}

double AngleOf(double dx, double dy) {
  if (std::fabs(dx) < kZeroVector && std::fabs(dy) < kZeroVector) return 0;
  const double a = CrAtan2(dy, dx);
  // A direction a hair below the x axis counts as on it, not as a full turn.
  if (IsNear(a, 0)) return 0;
  return a < 0 ? a + kTurn : a;
}

void AngleOfN(const double* dx, const double* dy, double* out, int n) {
  CrAtan2N(dy, dx, out, n);
  for (int i = 0; i < n; ++i) {
    const double a = out[i];
    const bool none = std::fabs(dx[i]) < kZeroVector && std::fabs(dy[i]) < kZeroVector;
    out[i] = none || IsNear(a, 0) ? 0 : a < 0 ? a + kTurn : a;
  }
}

double AngleOfDeg(double dx, double dy) { return AngleOf(dx, dy) / kDegree; }

double Distance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

bool IsNear(double a, double b) { return std::fabs(b - a) <= kTolerance; }

double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py) {
  const double a = AngleOf(x2 - x1, y2 - y1);
  return std::fabs(RotateY(px, py, x1, y1, -a) - y1);
}

bool CircleFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                       double& cy, double& r, double& sa, double& ea, bool& ccw) {
  cx = cy = r = sa = ea = 0;
  ccw = false;
  if (PointLineDistance(x1, y1, x2, y2, x3, y3) < kTolerance) return false;
  // Twice the signed area of the triangle: an absolute test in squared units.
  const double d = (x3 - x2) * (y1 - y2) - (y3 - y2) * (x1 - x2);
  if (std::fabs(d) < kTolerance) return false;

  const double s1 = x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1;
  const double s3 = x2 * x2 + y2 * y2 - x3 * x3 - y3 * y3;
  cy = ((x3 - x2) * (-0.5) * s1 - (x1 - x2) * (-0.5) * s3) / d;
  cx = ((y3 - y2) * (-0.5) * s1 - (y1 - y2) * (-0.5) * s3) / (-d);
  r = std::sqrt((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy));
  if (r < kTolerance) return false;

  const double a1 = AngleOf(x1 - cx, y1 - cy);
  const double a2 = AngleOf(x2 - cx, y2 - cy);
  const double a3 = AngleOf(x3 - cx, y3 - cy);
  double lo = a1, hi = a3;
  bool f = true;
  if (a1 > a3) {
    lo = a3;
    hi = a1;
    f = false;
  }
  // The counter-clockwise arc from sa to ea is the one through P2.
  if (lo <= a2 && a2 <= hi) {
    sa = lo;
    ea = hi;
    ccw = f;
  } else {
    sa = hi;
    ea = lo;
    ccw = !f;
  }
  return true;
}
