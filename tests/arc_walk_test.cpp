// The elliptic walk takes shortcuts (the tilt's cosine and sine once per arc,
// the circle's two angles reused, no third angle, blocks of steps, the
// distance from a chord without the rotation): its results must stay the
// same to the bit as the walk written plainly with the public helpers (and
// the same correctly rounded trigonometry).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "helpers/CrMath.h"
#include "helpers/MyFunc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586477;

struct Pt {
  double x, y;
};

// The sample point, RotatePoint applied in full.
Pt Sample(double t, double cx, double cy, double r, double he, double ka) {
  Pt p{};
  RotatePoint(cx + r * CrCos(t), cy + r * he * CrSin(t), cx, cy, ka, p.x, p.y);
  return p;
}

double Sweep(double sa, double ea) {
  double d = ea - sa;
  if (d < 0) d = d + 360;
  return d;
}

double PlainLength(double r, double he, double sa, double ea, double ka) {
  const double d = Sweep(sa, ea);
  if (std::fabs(he - 1) <= 1e-10) return r * (d / 180 * kPi);
  const double step = d / 180 * kPi / 3600;
  double t = sa / 180 * kPi;
  Pt q0 = Sample(t, 0, 0, r, he, ka);
  t = t + step;
  Pt q1 = Sample(t, 0, 0, r, he, ka);
  double sum = 0;
  for (int i = 0; i < 3600; ++i) {
    t = t + step;
    const Pt q2 = Sample(t, 0, 0, r, he, ka);
    double mx, my, rho, s, e;
    bool ccw;
    double piece;
    if (CircleFrom3Points(q0.x, q0.y, q1.x, q1.y, q2.x, q2.y, mx, my, rho, s, e, ccw)) {
      double delta = AngleOf(q1.x - mx, q1.y - my) - AngleOf(q0.x - mx, q0.y - my);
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

double Unturned(double x, double y, double cx, double cy, double he, double ka) {
  double u = 0, v = 0;
  RotatePoint(x - cx, y - cy, 0, 0, -ka, u, v);
  v = v / he;
  return AngleOf(u, v);
}

// The elliptic walk only; circular arcs take no shortcut.
Pt PlainPointAt(double x0, double y0, double dir, double dist, double cx, double cy, double r,
                double he, double sa, double ea, double ka) {
  const double t0 = Unturned(x0, y0, cx, cy, he, ka);
  double d = Sweep(sa, ea);
  if (dir < 0) d = -d;
  const double step = d / 180 * kPi / 3600;
  double walked = 0;
  Pt q0 = Sample(t0, cx, cy, r, he, ka);
  double t = t0 + step;
  Pt q1 = Sample(t, cx, cy, r, he, ka);
  for (int count = 0;;) {
    t = t + step;
    const Pt q2 = Sample(t, cx, cy, r, he, ka);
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
        const double phi = step > 0 ? a0 + (dist - walked) / rho : a0 - (dist - walked) / rho;
        return Sample(Unturned(mx + rho * CrCos(phi), my + rho * CrSin(phi), cx, cy, he, ka), cx,
                      cy, r, he, ka);
      }
    } else {
      piece = Distance(q0.x, q0.y, q1.x, q1.y);
      if (walked + piece >= dist) {
        const double phi = AngleOf(q1.x - q0.x, q1.y - q0.y);
        return {q0.x + (dist - walked) * CrCos(phi), q0.y + (dist - walked) * CrSin(phi)};
      }
    }
    walked = walked + piece;
    q0 = q1;
    q1 = q2;
    if (++count == 3600) return q2;
  }
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Random elliptic arcs of every size, tilt and sweep, short ones that give no
// circle, zero and negative sweeps and zero tilts (whose signed zeros would
// show a changed operation); walks forward and backward from points on and
// off the ellipse.
TEST(EllipticWalk, SameBitsAsThePlainWalk) {
  std::mt19937_64 rng(11);
  auto uniform = [&rng](double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(rng() >> 11) * 0x1.0p-53);
  };
  for (int i = 0; i < 300; ++i) {
    const double cx = uniform(-1e4, 1e4), cy = uniform(-1e4, 1e4);
    const double r = i % 10 == 0 ? uniform(1e-3, 1) : uniform(1, 5000);
    const double he = i % 7 == 0 ? 1.001 : uniform(0.05, 3);
    const double sa = uniform(-400, 400);
    const double ea = i % 13 == 0 ? sa : i % 11 == 0 ? sa + 5 : uniform(-400, 400);
    const double ka = i % 5 == 0 ? (i % 2 ? 0.0 : -0.0) : uniform(-360, 360);
    ASSERT_EQ(Bits(EllipseArcLength(cx, cy, r, he, sa, ea, ka)),
              Bits(PlainLength(r, he, sa, ea, ka)))
        << "arc " << i;

    const Pt on = Sample(uniform(0, 7), cx, cy, r, he, ka);
    const Pt start = i % 4 == 0 ? Pt{on.x + uniform(-r, r), on.y + uniform(-r, r)} : on;
    const double dir = i % 3 == 0 ? -1 : 1;
    const double dist = i % 17 == 0 ? 0 : uniform(0, 3 * r);
    double rx = 0, ry = 0;
    EllipseArcPointAt(start.x, start.y, dir, dist, cx, cy, r, he, sa, ea, ka, rx, ry);
    const Pt plain = PlainPointAt(start.x, start.y, dir, dist, cx, cy, r, he, sa, ea, ka);
    ASSERT_EQ(Bits(rx), Bits(plain.x)) << "walk " << i;
    ASSERT_EQ(Bits(ry), Bits(plain.y)) << "walk " << i;
  }
}

// Arcs whose middle sample point lies next to the distance from the chord
// of the other two below which the walk takes no circle: the tolerance
// near the origin, and far from it the roundings of the rotation, which
// grow with the y coordinate (there a point well off the chord can measure
// 0). The walk's shortcut for that test must give the rotation's answer on
// both sides of the limit.
TEST(EllipticWalk, SameBitsNextToTheCollinearLimit) {
  struct Arc {
    double cx, cy, he, sweep, ka, scale;
  };
  const Arc arcs[] = {
      {0, 0, 0.6, 90, 30, 1},        {0, 0, 0.3, 200, 0, 2},         {0, 0, 2.5, 45, -70, 0.5},
      {0, 1e12, 0.6, 90, 0, 1},      {0, 1e12, 0.6, 90, 30, 0.5},    {4e5, -3e11, 0.3, 200, 10, 2},
      {-2e3, 5e10, 2.5, 45, -70, 1}, {1e4, -8e9, 1.7, 270, 89.5, 4}, {7e5, 2e12, 0.05, 350, 0, 1},
  };
  for (const Arc& a : arcs) {
    // The middle point lies about r step^2 from the chord, scaled by the
    // curvature of the ellipse there; the rotation's roundings are about
    // half a unit in the last place of the y coordinate.
    const double step = a.sweep / 180 * kPi / 3600;
    const double limit = std::fmax(1e-10, std::fabs(a.cy) * 0x1p-53);
    const double r = a.scale * limit / (step * step);
    const double sa = 10, ea = 10 + a.sweep;
    const double len = PlainLength(r, a.he, sa, ea, a.ka);
    ASSERT_EQ(Bits(EllipseArcLength(a.cx, a.cy, r, a.he, sa, ea, a.ka)), Bits(len))
        << "arc at " << a.cx << ", " << a.cy << " of radius " << r;
    const Pt start = Sample(sa / 180 * kPi, a.cx, a.cy, r, a.he, a.ka);
    for (double share : {0.3, 0.9}) {
      double rx = 0, ry = 0;
      EllipseArcPointAt(start.x, start.y, 1, share * len, a.cx, a.cy, r, a.he, sa, ea, a.ka, rx,
                        ry);
      const Pt plain =
          PlainPointAt(start.x, start.y, 1, share * len, a.cx, a.cy, r, a.he, sa, ea, a.ka);
      ASSERT_EQ(Bits(rx), Bits(plain.x)) << "walk on the arc at " << a.cx << ", " << a.cy;
      ASSERT_EQ(Bits(ry), Bits(plain.y)) << "walk on the arc at " << a.cx << ", " << a.cy;
    }
  }
}

}  // namespace
