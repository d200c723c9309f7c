// Plane geometry and arc measurement: the truncated-pi constants, the
// tolerances, the circle through three points and the elliptic walk.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "helpers/MyFunc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(AngleOf, NormalisedToOneTurnOfTruncatedPi) {
  const struct {
    double dx, dy, angle;
  } cases[] = {
      {1, 0, 0},
      {0, 1, kPi / 2},
      {-1, 0, kPi},
      {0, -1, 6.28318530717958 - kPi / 2},
      {1e-15, -1e-15, 0},  // the zero vector
      {1, -1e-11, 0},      // a hair below the axis is on it
      {1, -1e-9, 6.28318530717958 - 1e-9},
      {-1, -0.0, 6.28318530717958 - kPi},  // atan2 of -0 is -pi: a hair below pi
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AngleOf(c.dx, c.dy), c.angle) << c.dx << ", " << c.dy;
  }
}

// The array form: the same special cases (the zero vector up to 1e-14 on
// both axes, a hair below the axis, the signed zero), each element in its
// own place among others, and random directions to the bit of AngleOf.
TEST(AngleOf, ArrayFormGivesTheSameAngles) {
  const double turn = 6.28318530717958;
  const double below = std::nextafter(1e-14, 0);
  const struct {
    double dx, dy, angle;
  } cases[] = {
      {1, 0, 0},
      {0, 1, kPi / 2},
      {-1, 0, kPi},
      {0, -1, turn - kPi / 2},
      {1e-15, -1e-15, 0},
      {below, -below, 0},  // still the zero vector
      {0, 0, 0},
      {-0.0, -0.0, 0},
      {1, -1e-11, 0},
      {1, -1e-9, turn - 1e-9},
      {-1, -0.0, turn - kPi},
      {1e300, -1e-300, 0},
      {-1e-300, 1e-300, 0},
  };
  const int n = sizeof cases / sizeof cases[0];
  std::vector<double> dx, dy;
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> u(-2000, 2000);
  // The cases at every position of a batch: each pass of the fast path
  // takes its own share of elements.
  for (int round = 0; round < 3 * n; ++round) {
    dx.push_back(cases[round % n].dx);
    dy.push_back(cases[round % n].dy);
    for (int k = 0; k < round % 5; ++k) {
      dx.push_back(u(rng));
      dy.push_back(u(rng));
    }
  }
  std::vector<double> out(dx.size());
  AngleOfN(dx.data(), dy.data(), out.data(), static_cast<int>(dx.size()));
  int c = 0;
  for (std::size_t i = 0; i < dx.size(); ++i) {
    if (c < 3 * n && dx[i] == cases[c % n].dx && dy[i] == cases[c % n].dy) {
      EXPECT_EQ(out[i], cases[c % n].angle) << dx[i] << ", " << dy[i];
      ++c;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(out[i]),
              std::bit_cast<std::uint64_t>(AngleOf(dx[i], dy[i])))
        << dx[i] << ", " << dy[i];
  }
  EXPECT_EQ(c, 3 * n);
}

TEST(AngleOfDeg, UsesTheFifteenDigitDegreeFactor) {
  EXPECT_EQ(AngleOfDeg(1, 0), 0.0);
  EXPECT_EQ(AngleOfDeg(0, 1), 90.00000000000009);
  EXPECT_EQ(AngleOfDeg(-1, 0), 180.00000000000017);
  // Full turn and degree factor come from the same pi: never 360.
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> small(-1e-9, 0);
  for (int i = 0; i < 10000; ++i) {
    const double a = AngleOfDeg(1, small(rng));
    ASSERT_GE(a, 0);
    ASSERT_LT(a, 360);
  }
}

TEST(Rotate, TurnsAboutTheCentre) {
  double rx = 0, ry = 0;
  RotatePoint(1, 0, 0, 0, 90, rx, ry);
  // The truncated degree factor leaves about 1.6e-15; exact pi/180 gives 6e-17.
  EXPECT_NEAR(rx, 1.6e-15, 0.1e-15);
  EXPECT_DOUBLE_EQ(ry, 1);
  RotatePoint(3, 2, 1, 1, 180, rx, ry);
  EXPECT_NEAR(rx, -1, 1e-14);
  EXPECT_NEAR(ry, 0, 1e-14);

  EXPECT_EQ(RotateX(3.5, -2.25, 1, 7, 0), 3.5);
  EXPECT_EQ(RotateY(3.5, -2.25, 1, 7, 0), -2.25);
  EXPECT_EQ(RotateX(1, 7, 1, 7, 1.234), 1);
  EXPECT_EQ(RotateY(1, 7, 1, 7, 1.234), 7);
  EXPECT_NEAR(RotateX(2, 0, 0, 0, kPi / 2), 0, 1e-15);
  EXPECT_NEAR(RotateY(2, 0, 0, 0, kPi / 2), 2, 1e-15);
}

TEST(Distances, PointsAndLines) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5);
  EXPECT_EQ(Distance(3, 4, 0, 0), 5);
  EXPECT_TRUE(IsNear(0, 5e-11));
  EXPECT_TRUE(IsNear(1e-10, 0));
  EXPECT_FALSE(IsNear(0, 2e-10));
  EXPECT_FALSE(IsNear(0, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(IsNear(std::numeric_limits<double>::quiet_NaN(), 0));

  EXPECT_NEAR(PointLineDistance(0, 0, 10, 0, 5, 3), 3, 1e-15);
  EXPECT_NEAR(PointLineDistance(0, 0, 10, 0, 5, -3), 3, 1e-15);
  EXPECT_EQ(PointLineDistance(0, 0, 0, 0, 5, 3), 3);  // no direction: the vertical distance
  EXPECT_NEAR(PointLineDistance(0, 0, 1, 1, 0, 2), std::sqrt(2.0), 1e-15);
}

TEST(CircleFrom3Points, FindsTheArcThroughThePointsInOrder) {
  const struct {
    double x1, y1, x2, y2, x3, y3;
    double sa, ea;
    bool ccw;
  } cases[] = {
      {1, 0, 0, 1, -1, 0, 0, kPi, true},
      {-1, 0, 0, 1, 1, 0, 0, kPi, false},
      {1, 0, 0, -1, -1, 0, kPi, 0, false},  // the arc crosses angle 0: sa > ea
      {-1, 0, 0, -1, 1, 0, kPi, 0, true},
  };
  for (const auto& c : cases) {
    double cx, cy, r, sa, ea;
    bool ccw;
    ASSERT_TRUE(CircleFrom3Points(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r, sa, ea, ccw));
    EXPECT_NEAR(cx, 0, 1e-15);
    EXPECT_NEAR(cy, 0, 1e-15);
    EXPECT_NEAR(r, 1, 1e-15);
    EXPECT_NEAR(sa, c.sa, 1e-15);
    EXPECT_NEAR(ea, c.ea, 1e-15);
    EXPECT_EQ(ccw, c.ccw);
  }
  double cx, cy, r, sa, ea;
  bool ccw;
  ASSERT_TRUE(CircleFrom3Points(12, 5, 10, 7, 8, 5, cx, cy, r, sa, ea, ccw));
  EXPECT_NEAR(cx, 10, 1e-12);
  EXPECT_NEAR(cy, 5, 1e-12);
  EXPECT_NEAR(r, 2, 1e-12);
}

TEST(CircleFrom3Points, RefusesDegenerateTriangles) {
  const struct {
    double x1, y1, x2, y2, x3, y3;
  } cases[] = {
      {0, 0, 1, 1, 2, 2},        // on one line
      {0, 0, 1, 1, 0, 0},        // P3 equals P1
      {1, 1, 1, 1, 5, 0},        // P1 equals P2
      {0, 0, 1e-6, 0, 0, 1e-6},  // off the line, but twice the area is only 1e-12
  };
  for (const auto& c : cases) {
    double cx = 9, cy = 9, r = 9, sa = 9, ea = 9;
    bool ccw = true;
    EXPECT_FALSE(CircleFrom3Points(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, cx, cy, r, sa, ea, ccw));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(sa, 0);
    EXPECT_EQ(ea, 0);
    EXPECT_FALSE(ccw);
  }
}

TEST(EllipseArcLength, CircularArcsInClosedForm) {
  EXPECT_EQ(EllipseArcLength(0, 0, 2, 1, 0, 360, 0), 12.566370614359172);
  EXPECT_EQ(EllipseArcLength(5, 5, 2, 1, 350, 10, 0), 0.6981317007977318);
  EXPECT_EQ(EllipseArcLength(0, 0, 2, 1, 30, 30, 0), 0);
  // Within 1e-10 of 1 is a circle: the closed form holds exactly.
  EXPECT_EQ(EllipseArcLength(0, 0, 2, 1 + 1e-11, 0, 90, 0), 2 * (90.0 / 180 * kPi));
  EXPECT_GT(EllipseArcLength(0, 0, 2, 1.001, 0, 90, 0), 2 * (90.0 / 180 * kPi) + 1e-4);
}

TEST(EllipseArcLength, EllipticArcsByTheStepWalk) {
  // The true perimeter of the ellipse with semi-axes 2 and 1, whatever the tilt.
  for (const double ka : {0.0, 30.0, 90.0, 123.0}) {
    EXPECT_NEAR(EllipseArcLength(0, 0, 2, 0.5, 0, 360, ka), 9.688448220547676, 1e-11) << ka;
  }
  // The same bits on every platform: the walk computed with MPFR's correctly
  // rounded sin, cos and atan2 in place of ours gives these.
  EXPECT_EQ(EllipseArcLength(0, 0, 2, 0.5, 0, 90, 0), 2.4221120551246185);
  // Steps so short that no three sample points make a circle: straight pieces.
  EXPECT_EQ(EllipseArcLength(0, 0, 10, 0.5, 0, 10, 0), 0.88570131856349343);
  // The centre takes no part; the sweep wraps once past 360.
  EXPECT_EQ(EllipseArcLength(100, -50, 2, 0.5, 0, 90, 0), EllipseArcLength(0, 0, 2, 0.5, 0, 90, 0));
  EXPECT_NEAR(EllipseArcLength(0, 0, 2, 0.5, 350, 10, 0),
              EllipseArcLength(0, 0, 2, 0.5, 170, 190, 0), 1e-10);
  EXPECT_EQ(EllipseArcLength(0, 0, 2, 0.5, 45, 45, 0), 0);
}

TEST(EllipseArcPointAt, WalksAlongTheEllipse) {
  const double quarter = 2.4221120551246185;
  const struct {
    double x0, y0, dir, dist, cx, cy, he, sa, ea, ka, rx, ry, tol;
  } cases[] = {
      {2, 0, 1, quarter, 0, 0, 0.5, 0, 360, 0, 0, 1, 1e-9},
      {2, 0, -1, quarter, 0, 0, 0.5, 0, 360, 0, 0, -1, 1e-9},
      // tilted by 90 degrees and moved: the same walk, turned and shifted
      {10, 22, 1, quarter, 10, 20, 0.5, 0, 360, 90, 9, 20, 1e-9},
      // longer than the sweep supplies: the sample point one step past 90 degrees
      {2, 0, 1, 100, 0, 0, 0.5, 0, 90, 0, 2 * std::cos(90.025 / 180 * kPi),
       std::sin(90.025 / 180 * kPi), 1e-12},
      // walking 0 from a point off the ellipse gives the ellipse point in its direction
      {3, 0, 1, 0, 0, 0, 0.5, 0, 360, 0, 2, 0, 1e-12},
      {0, 3, 1, 0, 0, 0, 0.5, 0, 360, 0, 0, 1, 1e-12},
      // a sweep of zero: every step is zero and the start point's ellipse point remains
      {0, 3, 1, 5, 0, 0, 0.5, 40, 40, 0, 0, 1, 1e-12},
  };
  for (const auto& c : cases) {
    double rx = 0, ry = 0;
    EllipseArcPointAt(c.x0, c.y0, c.dir, c.dist, c.cx, c.cy, 2, c.he, c.sa, c.ea, c.ka, rx, ry);
    EXPECT_NEAR(rx, c.rx, c.tol) << c.x0 << "," << c.y0 << " dist " << c.dist << " ka " << c.ka;
    EXPECT_NEAR(ry, c.ry, c.tol) << c.x0 << "," << c.y0 << " dist " << c.dist << " ka " << c.ka;
  }
}

TEST(EllipseArcPointAt, EndsOnTheEllipse) {
  // A point found on a piece's circle is moved back onto the ellipse, tilted
  // or not, wherever the walk starts.
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> deg(0, 360), dist(0, 3);
  for (int i = 0; i < 50; ++i) {
    const double ka = deg(rng), t = deg(rng) / 180 * kPi;
    double x0, y0, rx, ry, u, v;
    RotatePoint(1 + 2 * std::cos(t), -1 + std::sin(t), 1, -1, ka, x0, y0);
    EllipseArcPointAt(x0, y0, i % 2 ? 1 : -1, dist(rng), 1, -1, 2, 0.5, 0, 360, ka, rx, ry);
    RotatePoint(rx - 1, ry + 1, 0, 0, -ka, u, v);
    ASSERT_NEAR(u * u / 4 + v * v, 1, 1e-12) << "ka " << ka << " t " << t;
  }
}

TEST(EllipseArcPointAt, CircularArcsIgnoreSweepAndTilt) {
  for (const double ka : {0.0, 45.0}) {
    for (const double ea : {90.0, 360.0}) {
      double rx, ry;
      EllipseArcPointAt(2, 0, 1, kPi, 0, 0, 2, 1, 0, ea, ka, rx, ry);
      EXPECT_NEAR(rx, 0, 1e-15);
      EXPECT_NEAR(ry, 2, 1e-15);
      EllipseArcPointAt(2, 0, -1, kPi, 0, 0, 2, 1, 0, ea, ka, rx, ry);
      EXPECT_NEAR(rx, 0, 1e-15);
      EXPECT_NEAR(ry, -2, 1e-15);
    }
  }
  double rx, ry;
  EllipseArcPointAt(7, 1, 0, kPi / 2, 5, 1, 2, 1 + 1e-11, 0, 10, 0, rx, ry);  // dir 0 counts as ccw
  EXPECT_NEAR(rx, 5 + 2 * std::cos(kPi / 4), 1e-12);
  EXPECT_NEAR(ry, 1 + 2 * (1 + 1e-11) * std::sin(kPi / 4), 1e-12);
}

}  // namespace
