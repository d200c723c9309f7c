// MyFunc: length of, and walk along, circular and elliptic arcs. A circular
// arc has a closed form; an elliptic one is walked in a fixed number of
// parametric steps, each measured as the circular arc through three
// consecutive sample points (or as a straight piece where they give none).
#include <cmath>

#include "helpers/MyFunc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586477;
constexpr int kSteps = 3600;
constexpr double kCircular = 1e-10;  // |he - 1| at or below this: a circle

struct Pt {
  double x, y;
};

bool IsCircular(double he) { return std::fabs(he - 1) <= kCircular; }

double ToRadians(double deg) { return deg / 180 * kPi; }

// Counter-clockwise sweep from sa to ea in degrees, normalised once.
double Sweep(double sa, double ea) {
  double d = ea - sa;
  if (d < 0) d = d + 360;
  return d;
}

// Point of parametric angle t on the ellipse about (cx, cy), tilted by ka.
Pt EllipsePoint(double t, double cx, double cy, double r, double he, double ka) {
  Pt p;
  RotatePoint(cx + r * std::cos(t), cy + r * he * std::sin(t), cx, cy, ka, p.x, p.y);
  return p;
}

// Parametric angle of the ellipse point in the direction of (x, y) from the
// centre: the point is untilted and the ellipse stretched back to a circle.
double ParametricAngle(double x, double y, double cx, double cy, double he, double ka) {
  double u = 0, v = 0;
  RotatePoint(x - cx, y - cy, 0, 0, -ka, u, v);
  v = v / he;
  return AngleOf(u, v);
}

}  // namespace

double EllipseArcLength(double cx, double cy, double r, double he, double sa, double ea,
                        double ka) {
  (void)cx;  // a length does not depend on where the arc lies
  (void)cy;
  const double d = Sweep(sa, ea);
  if (IsCircular(he)) return r * ToRadians(d);

  const double step = ToRadians(d) / kSteps;
  double t = ToRadians(sa);
  Pt q0 = EllipsePoint(t, 0, 0, r, he, ka);
  t = t + step;
  Pt q1 = EllipsePoint(t, 0, 0, r, he, ka);
  double sum = 0;
  for (int i = 0; i < kSteps; ++i) {
    t = t + step;
    const Pt q2 = EllipsePoint(t, 0, 0, r, he, ka);
    double mx, my, rho, s, e;
    bool ccw;
    double piece;
    if (CircleFrom3Points(q0.x, q0.y, q1.x, q1.y, q2.x, q2.y, mx, my, rho, s, e, ccw)) {
      const double a1 = AngleOf(q1.x - mx, q1.y - my);
      const double a0 = AngleOf(q0.x - mx, q0.y - my);
      double delta = a1 - a0;
      if (delta < 0) delta = delta + kTwoPi;
      piece = rho * delta;
    } else {
      piece = Distance(q0.x, q0.y, q1.x, q1.y);
    }
    sum = sum + piece;
    q0 = q1;
    q1 = q2;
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
    rx = cx + r * std::cos(a + s);
    ry = cy + r * he * std::sin(a + s);
    return;
  }

  // A start point off the ellipse is replaced by the ellipse point in its
  // direction.
  const double t0 = ParametricAngle(x0, y0, cx, cy, he, ka);
  double d = Sweep(sa, ea);
  if (dir < 0) d = -d;
  // Each step is a fixed share of the whole sweep, wherever the walk starts.
  const double step = ToRadians(d) / kSteps;

  double walked = 0;
  Pt q0 = EllipsePoint(t0, cx, cy, r, he, ka);
  double t = t0 + step;
  Pt q1 = EllipsePoint(t, cx, cy, r, he, ka);
  for (int count = 0;;) {
    t = t + step;
    const Pt q2 = EllipsePoint(t, cx, cy, r, he, ka);
    double mx, my, rho, s, e;
    bool ccw;
    double piece;
    if (CircleFrom3Points(q0.x, q0.y, q1.x, q1.y, q2.x, q2.y, mx, my, rho, s, e, ccw)) {
      const double a1 = AngleOf(q1.x - mx, q1.y - my);
      const double a0 = AngleOf(q0.x - mx, q0.y - my);
      double delta = step > 0 ? a1 - a0 : a0 - a1;
      if (delta < 0) delta = delta + kTwoPi;
      piece = rho * delta;
      if (walked + piece >= dist) {
        // The point lies on this piece's circle; it is then put back on the
        // ellipse at its own parametric angle.
        const double phi = step > 0 ? a0 + (dist - walked) / rho : a0 - (dist - walked) / rho;
        const double px = mx + rho * std::cos(phi);
        const double py = my + rho * std::sin(phi);
        const Pt p = EllipsePoint(ParametricAngle(px, py, cx, cy, he, ka), cx, cy, r, he, ka);
        rx = p.x;
        ry = p.y;
        return;
      }
    } else {
      piece = Distance(q0.x, q0.y, q1.x, q1.y);
      if (walked + piece >= dist) {
        const double phi = AngleOf(q1.x - q0.x, q1.y - q0.y);
        rx = q0.x + (dist - walked) * std::cos(phi);
        ry = q0.y + (dist - walked) * std::sin(phi);
        return;
      }
    }
    walked = walked + piece;
    q0 = q1;
    q1 = q2;
    if (++count == kSteps) {
      // Longer than the sweep supplies: the sample point one step beyond.
      rx = q2.x;
      ry = q2.y;
      return;
    }
  }
}
