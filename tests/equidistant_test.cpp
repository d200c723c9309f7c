// The equidistant center line: nearest points on elliptic arcs, the vertices
// of selections whose middle is known in closed form, the option's switches.
#include "tool/Equidistant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tool/ChainWalk.h"

#ifdef CL_HAVE_MPFR
#include <mpfr.h>
#endif

#include "cli/CenterlineCli.h"
#include "cli/SvgRender.h"
#include "exchange/JwwGaibu.h"
#include "platform/Codepage.h"
#include "tests/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x, y;
};

// --- judges, independent of the code under test

// Distance from (p, q) to the arc (a cos t, b sin t), t0 .. t0 + sweep, by
// dense sampling and a golden-section search around the best sample.
double SampledArcDistance(double a, double b, double t0, double sweep, double p, double q) {
  auto d = [&](double t) { return std::hypot(p - a * std::cos(t), q - b * std::sin(t)); };
  constexpr int kSamples = 20000;
  double best = std::min(d(t0), d(t0 + sweep));
  int at = 0;
  double bestSample = d(t0);
  for (int i = 1; i <= kSamples; ++i) {
    const double v = d(t0 + sweep * i / kSamples);
    if (v < bestSample) {
      bestSample = v;
      at = i;
    }
  }
  double lo = t0 + sweep * std::max(at - 1, 0) / kSamples;
  double hi = t0 + sweep * std::min(at + 1, kSamples) / kSamples;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 200; ++i) {
    const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    if (d(m1) < d(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return std::min({best, bestSample, d((lo + hi) / 2)});
}

double SegmentDistance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// A circular arc about c of radius r, counter-clockwise from s to e degrees.
double CircleArcDistance(Pt p, Pt c, double r, double s, double e) {
  double ang = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
  while (ang < s) ang += 360;
  while (ang >= s + 360) ang -= 360;
  if (ang <= e) return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r);
  const Pt ps{c.x + r * std::cos(s * kPi / 180), c.y + r * std::sin(s * kPi / 180)};
  const Pt pe{c.x + r * std::cos(e * kPi / 180), c.y + r * std::sin(e * kPi / 180)};
  return std::min(std::hypot(p.x - ps.x, p.y - ps.y), std::hypot(p.x - pe.x, p.y - pe.y));
}

// --- nearest points on elliptic arcs

TEST(EllipseArcDistance, AgreesWithDenseSamplingWhereverThePointLies) {
  const struct {
    double a, b, t0, sweep;
  } arcs[] = {
      {10, 2, 0, 2 * kPi - 1e-3},  // nearly whole, flat
      {10, 2, kPi, kPi},           // lower half only
      {10, 2, 0.3, 1.2},           // a short piece
      {3, 8, -0.5, 4.0},           // taller than wide
      {50, 0.5, 1.0, 3.0},         // very flat
      {7, 6.9, 2.0, 2.5},          // nearly a circle
      {5, 5, 0.5, 3.0},            // a circle
  };
  // Points around, inside the evolute, on the axes, at the centre, far out.
  std::vector<Pt> pts = {{0, 0},     {1, 0}, {0, 1},    {-3, 0},   {0, -0.5},   {1, 0.3},
                         {-2, -0.2}, {4, 1}, {30, -40}, {-100, 7}, {9.9, 0.01}, {0.001, 1.99}};
  for (int i = 0; i < 40; ++i) {
    pts.push_back({12 * std::cos(i * 1.7) * (i % 3 + 1) / 3, 5 * std::sin(i * 2.3) * (i % 4) / 3});
  }
  for (const auto& c : arcs) {
    for (const Pt& p : pts) {
      const double want = SampledArcDistance(c.a, c.b, c.t0, c.sweep, p.x, p.y);
      const double got = EllipseArcDistance(c.a, c.b, c.t0, c.sweep, p.x, p.y);
      EXPECT_NEAR(got, want, 1e-9 * (1 + want))
          << "a " << c.a << " b " << c.b << " t0 " << c.t0 << " sweep " << c.sweep << " at " << p.x
          << ", " << p.y;
    }
  }
}

TEST(EllipseArcDistance, FindsEachOfTheFourStationaryPoints) {
  // (1, 0.3) lies inside the evolute of the ellipse 10 x 2: four normals, two
  // of them nearest points of their halves. Each arc below holds exactly one
  // of the four, away from its ends; the judge samples the arc densely.
  const double a = 10, b = 2, p = 1, q = 0.3;
  const struct {
    double t0, sweep;
  } arcs[] = {{0.8, 1.0}, {kPi + 0.8, 1.0}, {-0.4, 0.8}, {kPi - 0.4, 0.8}};
  for (const auto& c : arcs) {
    const double want = SampledArcDistance(a, b, c.t0, c.sweep, p, q);
    EXPECT_NEAR(EllipseArcDistance(a, b, c.t0, c.sweep, p, q), want, 1e-12 * want) << c.t0;
  }
  // On the major axis inside the evolute the nearest distance has a closed
  // form: b sqrt(1 - x^2 / (a^2 - b^2)).
  for (double x : {0.0, 1.0, 5.0, 9.0}) {
    const double want = b * std::sqrt(1 - x * x / (a * a - b * b));
    EXPECT_NEAR(EllipseArcDistance(a, b, 0, 2 * kPi - 1e-9, x, 0), want, 1e-12) << x;
  }
}

#ifdef CL_HAVE_MPFR
// The exact cube root of x rounded to the nearest double, by MPFR.
double ExactCubeRoot(double x) {
  mpfr_t r;
  mpfr_init2(r, 53);
  mpfr_set_d(r, x, MPFR_RNDN);
  mpfr_cbrt(r, r, MPFR_RNDN);
  const double d = mpfr_get_d(r, MPFR_RNDN);
  mpfr_clear(r);
  return d;
}

// (aP)^(2/3) + (bQ)^(2/3) <= (M^2 - m^2)^(2/3) (1 + 1e-9), computed with 400
// bits from the exact inputs; also how far the two sides lie apart, relative.
bool ExactInsideEvolute(double a, double b, double P, double Q, double& gap) {
  mpfr_t u, v, w, k;
  mpfr_inits2(400, u, v, w, k, static_cast<mpfr_ptr>(nullptr));
  auto twoThirds = [&](mpfr_t out, double x, double y) {  // (x y)^(2/3)
    mpfr_set_d(out, x, MPFR_RNDN);
    mpfr_mul_d(out, out, y, MPFR_RNDN);
    mpfr_sqr(out, out, MPFR_RNDN);
    mpfr_cbrt(out, out, MPFR_RNDN);
  };
  twoThirds(u, a, P);
  twoThirds(v, b, Q);
  mpfr_add(u, u, v, MPFR_RNDN);
  mpfr_set_d(w, a, MPFR_RNDN);
  mpfr_sqr(w, w, MPFR_RNDN);
  mpfr_set_d(k, b, MPFR_RNDN);
  mpfr_sqr(k, k, MPFR_RNDN);
  mpfr_sub(w, w, k, MPFR_RNDN);
  mpfr_sqr(w, w, MPFR_RNDN);
  mpfr_cbrt(w, w, MPFR_RNDN);
  mpfr_set_d(k, 1e-9, MPFR_RNDN);
  mpfr_add_ui(k, k, 1, MPFR_RNDN);
  mpfr_mul(w, w, k, MPFR_RNDN);
  const bool inside = mpfr_cmp(u, w) <= 0;
  mpfr_sub(k, u, w, MPFR_RNDN);
  mpfr_div(k, k, w, MPFR_RNDN);
  gap = std::fabs(mpfr_get_d(k, MPFR_RNDN));
  mpfr_clears(u, v, w, k, static_cast<mpfr_ptr>(nullptr));
  return inside;
}

TEST(CubeRoot, WithinAnUlpOfTheExactRootOverTheWholeRange) {
  std::vector<double> xs = {1,
                            2,
                            3,
                            4,
                            7,
                            8,
                            27,
                            0.125,
                            0.5,
                            1e-300,
                            1e300,
                            3e-310,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            std::nextafter(1.0, 2.0),
                            std::nextafter(8.0, 0.0),
                            1.0 / 3,
                            1234.5678e90};
  // Every power of two and its neighbours (each residue of the exponent
  // modulo 3), then a spread of mantissas.
  for (int e = -1074; e <= 1023; e += 7) xs.push_back(std::ldexp(1.0, e));
  for (int i = 1; i < 2000; ++i) xs.push_back(std::ldexp(1.0 + i / 2000.0, i % 61 - 30));
  for (double x : xs) {
    const double want = ExactCubeRoot(x);
    const double got = CubeRoot(x);
    EXPECT_LE(std::fabs(got - want), std::nextafter(want, 1e308) - want) << x;
  }
  EXPECT_EQ(CubeRoot(0.0), 0.0);
  EXPECT_TRUE(std::isnan(CubeRoot(std::nan(""))));
  EXPECT_EQ(CubeRoot(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
}

TEST(CubeRoot, TheEvoluteTestDecidesAsTheExactOne) {
  // Points on the evolute ((a^2 - b^2) / a cos^3 t, (a^2 - b^2) / b sin^3 t)
  // scaled by s: the sum of the two-thirds powers scales by s^(2/3), so the
  // threshold (1 + 1e-9) lies at s near 1 + 1.5e-9; cases on both sides of
  // it, far and near, flattened either way, small and large.
  const double scales[] = {0.1, 0.9, 1.0, 1 + 1e-9, 1 + 1.49e-9, 1 + 1.51e-9, 1 + 2e-9, 1.001, 3};
  const struct {
    double a, b;
  } shapes[] = {{10, 2}, {2, 10}, {5, 4.999}, {1e-6, 3e-7}, {4e5, 1e5}, {1, 1e-3}};
  int checked = 0;
  for (const auto& sh : shapes) {
    const double c = std::fabs(sh.a * sh.a - sh.b * sh.b);
    for (double t : {0.1, 0.5, 0.785, 1.2, 1.5}) {
      const double ct = std::cos(t), st = std::sin(t);
      for (double s : scales) {
        const double P = s * c / sh.a * ct * ct * ct, Q = s * c / sh.b * st * st * st;
        double gap = 0;
        const bool want = ExactInsideEvolute(sh.a, sh.b, P, Q, gap);
        if (gap < 1e-13) continue;  // too close to the threshold for doubles to tell
        ++checked;
        EXPECT_EQ(InsideEvolute(sh.a, sh.b, P, Q), want)
            << "a " << sh.a << " b " << sh.b << " t " << t << " s " << s;
      }
    }
  }
  EXPECT_GT(checked, 200);
}
#endif

TEST(EllipseArcDistance, HostileNumbersEndWithoutHanging) {
  const double nan = std::nan("");
  for (double v : {nan, 1e300, -1e300, 1e-300, std::numeric_limits<double>::infinity()}) {
    (void)EllipseArcDistance(10, 2, 0, 3, v, 1);
    (void)EllipseArcDistance(10, 2, 0, 3, 1, v);
    (void)EllipseArcDistance(v, 2, 0, 3, 1, 1);
    (void)EllipseArcDistance(10, 2, v, 3, 1, 1);
  }
  SUCCEED();
}

// --- selections whose middle is known

struct Answer {
  int status = 0;
  std::vector<TPntField2> vertices;
};

Answer RunFixture(const std::string& name, double dist1, double dist2, bool equidistant) {
  const fs::path dir = support::FreshFolder() / (equidistant ? "equi" : "default");
  fs::create_directories(dir);
  fs::copy_file(fs::path(CL_TEST_DATA) / "equidistant" / name, dir / "JWC_TEMP.TXT");
  std::vector<std::string> args = {"--folder", dir.string()};
  if (equidistant) args.push_back("--equidistant");
  args.push_back("edit1=" + std::to_string(dist1));
  args.push_back("edit2=" + std::to_string(dist2));
  args.push_back("ok");
  std::ostringstream out, err;
  Answer r;
  r.status = RunCenterlineCli(args, out, err);
  TJGdata answer;
  answer.OpenTempFile(plat::Utf8ToUtf16((dir / "JWC_TEMP.TXT").string()));
  r.vertices = AnswerVertices(answer);
  return r;
}

struct Case {
  const char* fixture;
  double dist1, dist2;
  double len1, len2;                   // the curves' lengths
  std::function<Pt(double)> on1, on2;  // the point at a length along each curve
  std::function<double(Pt)> d1, d2;    // the distance to each whole curve
  double width;                        // the least distance between the curves
};

Pt Mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

std::vector<Case> Cases() {
  std::vector<Case> cs;
  cs.push_back({"parallel.txt", 30, 30, 100, 100,
                [](double s) {
                  return Pt{s, 0};
                },
                [](double s) {
                  return Pt{s, 10};
                },
                [](Pt p) {
                  return SegmentDistance(p, {0, 0}, {100, 0});
                },
                [](Pt p) {
                  return SegmentDistance(p, {0, 10}, {100, 10});
                },
                10});
  // Quarter circles of radius 10 and 20 about the origin, both divided every
  // 5: the pairs drift apart in angle.
  cs.push_back({"concentric_arcs.txt", 5, 5, 5 * kPi, 10 * kPi,
                [](double s) {
                  return Pt{10 * std::cos(s / 10), 10 * std::sin(s / 10)};
                },
                [](double s) {
                  return Pt{20 * std::cos(s / 20), 20 * std::sin(s / 20)};
                },
                [](Pt p) {
                  return CircleArcDistance(p, {0, 0}, 10, 0, 90);
                },
                [](Pt p) {
                  return CircleArcDistance(p, {0, 0}, 20, 0, 90);
                },
                10});
  // A straight run into a bend: a line and the quarter circle tangent to it,
  // the outer edge 10 away.
  auto bend = [](double r, double y0) {
    return [r, y0](double s) {
      if (s <= 50) return Pt{s, y0};
      const double t = 1.5 * kPi + (s - 50) / r;
      return Pt{50 + r * std::cos(t), 20 + r * std::sin(t)};
    };
  };
  cs.push_back({"tangent_arc.txt", 10, 10, 50 + 10 * kPi, 50 + 15 * kPi, bend(20, 0), bend(30, -10),
                [](Pt p) {
                  return std::min(SegmentDistance(p, {0, 0}, {50, 0}),
                                  CircleArcDistance(p, {50, 20}, 20, 270, 360));
                },
                [](Pt p) {
                  return std::min(SegmentDistance(p, {0, -10}, {50, -10}),
                                  CircleArcDistance(p, {50, 20}, 30, 270, 360));
                },
                10});
  // A straight edge against one bent up to a ridge and down again.
  const double leg = std::hypot(50, 10);
  cs.push_back({"bent_edge.txt", 12, 12, 100, 2 * leg,
                [](double s) {
                  return Pt{s, 0};
                },
                [leg](double s) {
                  return s <= leg ? Pt{50 * s / leg, 10 + 10 * s / leg}
                                  : Pt{50 + 50 * (s - leg) / leg, 20 - 10 * (s - leg) / leg};
                },
                [](Pt p) {
                  return SegmentDistance(p, {0, 0}, {100, 0});
                },
                [](Pt p) {
                  return std::min(SegmentDistance(p, {0, 10}, {50, 20}),
                                  SegmentDistance(p, {50, 20}, {100, 10}));
                },
                10});
  return cs;
}

double Deviation(const Case& c, Pt p) { return std::fabs(c.d1(p) - c.d2(p)); }

TEST(EquidistantLine, MeetsTheKnownMiddleWhereTheMidpointsDoNot) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.fixture);
    // The default line, from the closed form: the midpoints of the pairs,
    // then that of the ends.
    const int m =
        std::min(static_cast<int>(c.len1 / c.dist1), static_cast<int>(c.len2 / c.dist2)) + 1;
    std::vector<Pt> rung1, rung2;
    for (int i = 0; i < m; ++i) {
      rung1.push_back(c.on1(i * c.dist1));
      rung2.push_back(c.on2(i * c.dist2));
    }
    rung1.push_back(c.on1(c.len1));
    rung2.push_back(c.on2(c.len2));
    double wantWorst = 0.0;
    for (std::size_t i = 0; i < rung1.size(); ++i)
      wantWorst = std::max(wantWorst, Deviation(c, Mid(rung1[i], rung2[i])));

    const Answer plain = RunFixture(c.fixture, c.dist1, c.dist2, false);
    const Answer equi = RunFixture(c.fixture, c.dist1, c.dist2, true);
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(equi.status, 0);
    ASSERT_EQ(plain.vertices.size(), rung1.size());
    ASSERT_EQ(equi.vertices.size(), rung1.size());

    double worst = 0.0;
    for (const TPntField2& v : plain.vertices) worst = std::max(worst, Deviation(c, {v.x, v.y}));
    EXPECT_NEAR(worst, wantWorst, 1e-6 * c.width);

    for (std::size_t i = 0; i < rung1.size(); ++i) {
      const Pt v{equi.vertices[i].x, equi.vertices[i].y};
      EXPECT_LE(Deviation(c, v), 1e-9 * c.width) << "vertex " << i;
      // Still on its own rung.
      const Pt a = rung1[i], b = rung2[i];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      const double off = ((b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x)) / len;
      EXPECT_LE(std::fabs(off), 1e-9 * len) << "vertex " << i;
      EXPECT_LE(std::hypot(v.x - a.x, v.y - a.y), len * (1 + 1e-12)) << "vertex " << i;
    }
  }
}

TEST(EquidistantLine, ConcentricEllipticArcsAgainstSampledDistances) {
  // Arcs 20 x 10 and 30 x 18 about the origin, 0 to 180 degrees, tilted 30:
  // not equidistant anywhere near the midpoints.
  const double k = 30 * kPi / 180;
  auto frame = [k](const TPntField2& v) {
    return Pt{v.x * std::cos(k) + v.y * std::sin(k), -v.x * std::sin(k) + v.y * std::cos(k)};
  };
  auto deviation = [](Pt p) {
    return std::fabs(SampledArcDistance(20, 10, 0, kPi, p.x, p.y) -
                     SampledArcDistance(30, 18, 0, kPi, p.x, p.y));
  };
  const Answer plain = RunFixture("concentric_ellipses.txt", 3, 3, false);
  const Answer equi = RunFixture("concentric_ellipses.txt", 3, 3, true);
  ASSERT_EQ(equi.status, 0);
  ASSERT_EQ(plain.vertices.size(), equi.vertices.size());
  ASSERT_GT(equi.vertices.size(), 10u);
  double plainWorst = 0.0;
  for (const TPntField2& v : plain.vertices) plainWorst = std::max(plainWorst, deviation(frame(v)));
  EXPECT_GT(plainWorst, 1.0);
  for (const TPntField2& v : equi.vertices) EXPECT_LE(deviation(frame(v)), 1e-9 * 8);
}

TEST(EquidistantLine, ADegenerateRungKeepsItsVertex) {
  // Both curves start at the same point: the first rung has no length.
  std::vector<ChainPiece> c1(1), c2(1);
  c1[0].x2 = 10;
  c2[0].x2 = 10;
  c2[0].y2 = 10;
  for (ChainPiece* c : {&c1[0], &c2[0]}) {
    c->minx = 0;
    c->maxx = 10;
    c->maxy = c->y2;
  }
  const auto v = EquidistantVertices(c1, c2, {{0, 0}, {10, 0}}, {{0, 0}, {10, 10}});
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].x, 0.0);
  EXPECT_EQ(v[0].y, 0.0);
  // The second rung, from (10, 0) to (10, 10), meets the bisector of the
  // angle between the two lines at 10 tan(22.5 degrees).
  EXPECT_NEAR(v[1].x, 10.0, 1e-12);
  EXPECT_NEAR(v[1].y, 10 * std::tan(kPi / 8), 1e-10);
}

using support::LinePiece;

TEST(EquidistantLine, TakesTheChangeOfSignNearestTheMidpointAmongSeveral) {
  // Edges y = 0 and y = 10, each with a stray point beside the rung: on the
  // rung x = 0 (points (3, 8) of curve 1 and (3, 4) of curve 2), d1 - d2
  // changes sign at y = 25/8 (where y^2 = 9 + (y - 4)^2), at y = 6 (the two
  // points equally far) and at y = 27/4 (where 9 + (y - 8)^2 = (10 - y)^2);
  // y = 6 is nearest the midpoint. The rung x = 20 is its mirror image
  // (points (23, 2) and (23, 6)), where y = 4 is nearest. The stray points'
  // distances do not move one way along the rung, so a root found on the
  // nearest pieces alone would be wrong.
  const std::vector<ChainPiece> c1 = {LinePiece(-100, 0, 100, 0), LinePiece(3, 8, 3, 8),
                                      LinePiece(23, 2, 23, 2)};
  const std::vector<ChainPiece> c2 = {LinePiece(-100, 10, 100, 10), LinePiece(3, 4, 3, 4),
                                      LinePiece(23, 6, 23, 6)};
  const auto v =
      EquidistantVertices(c1, c2, {{0, 0}, {20, 0}, {60, 0}}, {{0, 10}, {20, 10}, {60, 10}});
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[0].x, 0.0, 1e-12);
  EXPECT_NEAR(v[0].y, 6.0, 1e-11);
  EXPECT_NEAR(v[1].x, 20.0, 1e-12);
  EXPECT_NEAR(v[1].y, 4.0, 1e-11);
  // Far from the stray points, the plain middle.
  EXPECT_NEAR(v[2].x, 60.0, 1e-12);
  EXPECT_NEAR(v[2].y, 5.0, 1e-11);
}

// The change of sign of d1 - d2 nearest the midpoint of the rung from a to
// b, from a scan of the whole rung in 2,000 steps on plain distances to all
// pieces, halved down to the last bits; -1 without one.
double NearestRootByScan(const std::vector<ChainPiece>& c1, const std::vector<ChainPiece>& c2,
                         TPntField2 a, TPntField2 b) {
  auto f = [&](double t) {
    const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
    return ChainDistance(c1, x, y) - ChainDistance(c2, x, y);
  };
  constexpr int kSteps = 2000;
  double best = -1.0;
  for (int k = 0; k < kSteps; ++k) {
    double lo = static_cast<double>(k) / kSteps, hi = static_cast<double>(k + 1) / kSteps;
    double flo = f(lo);
    if ((flo > 0) == (f(hi) > 0)) continue;
    for (int h = 0; h < 60; ++h) {
      const double m = (lo + hi) / 2, fm = f(m);
      if ((fm > 0) == (flo > 0)) {
        lo = m;
        flo = fm;
      } else {
        hi = m;
      }
    }
    if (best < 0 || std::fabs(lo - 0.5) < std::fabs(best - 0.5)) best = lo;
  }
  return best;
}

// Each vertex within 1e-9 of its rung of the root NearestRootByScan finds.
void ExpectScannedRoots(const std::vector<ChainPiece>& c1, const std::vector<ChainPiece>& c2,
                        const std::vector<TPntField2>& on1, const std::vector<TPntField2>& on2) {
  const auto v = EquidistantVertices(c1, c2, on1, on2);
  ASSERT_EQ(v.size(), on1.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double t = NearestRootByScan(c1, c2, on1[i], on2[i]);
    ASSERT_GE(t, 0.0) << "rung " << i;
    const double dx = on2[i].x - on1[i].x, dy = on2[i].y - on1[i].y;
    const double off = std::hypot(v[i].x - (on1[i].x + t * dx), v[i].y - (on1[i].y + t * dy));
    EXPECT_LE(off, 1e-9 * std::hypot(dx, dy)) << "rung " << i;
  }
}

TEST(EquidistantLine, AtTheCornersOfZigzagsTheRootOfADenseScan) {
  // Two zigzag edges, corners pointing towards and away from each other,
  // crossed by rungs straight and tilted either way, many passing a corner
  // where the distance to that corner alone decides.
  std::vector<ChainPiece> c1, c2;
  auto zig1 = [](int k) { return k % 2 ? 1.5 : 0.0; };
  auto zig2 = [](int k) { return k % 2 ? 7.0 : 8.0; };
  for (int k = 0; k < 24; ++k) {
    c1.push_back(LinePiece(-60 + 5.0 * k, zig1(k), -55 + 5.0 * k, zig1(k + 1)));
    c2.push_back(LinePiece(-62.5 + 5.0 * k, zig2(k), -57.5 + 5.0 * k, zig2(k + 1)));
  }
  // The point at x of a zigzag from (x0, y0) through (x0 + 5, y1).
  auto on = [](double x, double x0, double y0, double y1) {
    const double u = (x - x0) / 5;
    const int k = static_cast<int>(std::floor(u));
    const double ya = k % 2 ? y1 : y0, yb = k % 2 ? y0 : y1;
    return TPntField2{x, ya + (u - k) * (yb - ya)};
  };
  std::vector<TPntField2> on1, on2;
  for (double tilt : {-9.0, -4.0, 0.0, 2.5, 7.0}) {
    for (double x = -40; x <= 40; x += 1.37) {
      on1.push_back(on(x, -60, 0.0, 1.5));
      on2.push_back(on(x + tilt, -62.5, 8.0, 7.0));
    }
  }
  ExpectScannedRoots(c1, c2, on1, on2);
}

TEST(EquidistantLine, APieceFarAlongTheChainThatComesBackNearCounts) {
  // Curve 1 runs 300 unit segments out along y = 0, climbs to y = 7 and
  // runs 300 back along it; curve 2 is the line y = 9. On a rung from
  // (x, 0) to (x, 9) the distance to curve 1 is min(y, |7 - y|), that to
  // curve 2 is 9 - y: the only change of sign is at y = 8, where the way
  // back, hundreds of pieces along the chain, is the nearer part. Without
  // it the vertex would fall at y = 4.5.
  std::vector<ChainPiece> c1;
  for (int k = 0; k < 300; ++k) c1.push_back(LinePiece(k, 0, k + 1, 0));
  c1.push_back(LinePiece(300, 0, 300, 7));
  for (int k = 300; k > 0; --k) c1.push_back(LinePiece(k, 7, k - 1, 7));
  const std::vector<ChainPiece> c2 = {LinePiece(0, 9, 300, 9)};
  std::vector<TPntField2> on1, on2;
  for (double x = 5.25; x < 295; x += 7.5) {
    on1.push_back({x, 0});
    on2.push_back({x, 9});
  }
  const auto v = EquidistantVertices(c1, c2, on1, on2);
  ASSERT_EQ(v.size(), on1.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, on1[i].x, 1e-12) << "rung " << i;
    EXPECT_NEAR(v[i].y, 8.0, 9e-12) << "rung " << i;
  }
}

TEST(EquidistantLine, ALineAfterAnArcIsTakenForALine) {
  // Curve 1: an arc of the circle about (0, -20) of radius 20 from 120 to
  // 90 degrees, tangent to the line on to (100, 0) that follows it; curve
  // 2: the line from (-12, 6) to (100, 16). The rungs over the arc come
  // first and settle on it, those over the line after: a line must not be
  // measured as the arc read before it. On a rung x over the line the
  // vertex is at y = c Y / (1 + c), Y curve 2's height there and c the
  // cosine of its slope, where y = c (Y - y).
  const double r = 20, endX = -r * std::sin(kPi / 6), endY = -r + r * std::cos(kPi / 6);
  ChainPiece arc;
  arc.arc = true;
  arc.cx = 0;
  arc.cy = -r;
  arc.a = arc.b = r;
  arc.t0 = kPi / 2;
  arc.sweep = kPi / 6;
  arc.x1 = endX;
  arc.y1 = endY;
  arc.x2 = 0;
  arc.y2 = 0;
  arc.minx = endX;
  arc.maxx = 0;
  arc.miny = endY;
  arc.maxy = 0;
  const std::vector<ChainPiece> c1 = {arc, LinePiece(0, 0, 100, 0)};
  const Pt from{-12, 6}, to{100, 16};
  const std::vector<ChainPiece> c2 = {LinePiece(from.x, from.y, to.x, to.y)};
  auto height = [&](double x) { return from.y + (x - from.x) * (to.y - from.y) / (to.x - from.x); };
  const double c = (to.x - from.x) / std::hypot(to.x - from.x, to.y - from.y);
  std::vector<TPntField2> on1, on2;
  for (double x : {-9.0, -7.0, -5.0, -3.0}) {
    on1.push_back({x, -r + std::sqrt(r * r - x * x)});
    on2.push_back({x, height(x)});
  }
  for (double x = 5; x < 100; x += 10) {
    on1.push_back({x, 0});
    on2.push_back({x, height(x)});
  }
  const auto v = EquidistantVertices(c1, c2, on1, on2);
  ASSERT_EQ(v.size(), on1.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Pt p{v[i].x, v[i].y};
    const double len = on2[i].y - on1[i].y;
    EXPECT_NEAR(p.x, on1[i].x, 1e-12 * len) << "rung " << i;
    EXPECT_GT(p.y, on1[i].y) << "rung " << i;
    EXPECT_LT(p.y, on2[i].y) << "rung " << i;
    const double d1 =
        std::min(CircleArcDistance(p, {0, -r}, r, 90, 120), SegmentDistance(p, {0, 0}, {100, 0}));
    const double d2 = SegmentDistance(p, from, to);
    EXPECT_NEAR(d1, d2, 1e-9 * len) << "rung " << i;
    if (on1[i].x > 0) {
      const double y = c * height(on1[i].x) / (1 + c);
      EXPECT_NEAR(p.y, y, 1e-9 * len) << "rung " << i;
    }
  }
}

TEST(EquidistantLine, BesideACornerTheRootInClosedForm) {
  // Sides with two lines meeting at a corner, rungs tilted so that the
  // nearest parts change along them; each root worked out by hand.
  const double r2 = std::sqrt(2.0);
  const ChainPiece roof1 = LinePiece(-50, -50, 0, 0), roof2 = LinePiece(0, 0, 50, -50);
  const ChainPiece valley1 = LinePiece(-50, 60, 0, 10), valley2 = LinePiece(0, 10, 50, 60);
  const ChainPiece top = LinePiece(-100, 10, 100, 10), high = LinePiece(-100, 20, 100, 20);
  struct Row {
    const char* what;
    std::vector<ChainPiece> c1, c2;
    TPntField2 a, b;
    double t;  // the root along the rung from a to b
  };
  const Row rows[] = {
      // Above the roof's apex (y >= |x|) the apex is nearest: |p| = 10 - y,
      // x^2 + 20 y - 100 = 0 along x = 1 + 3t, y = -1 + 11t gives
      // 9 t^2 + 226 t - 119 = 0.
      {"corner against a line",
       {roof1, roof2},
       {top},
       {1, -1},
       {4, 10},
       (-226 + std::sqrt(226.0 * 226.0 + 4 * 9 * 119)) / 18},
      // Both apexes nearest (y >= |x| and y <= 10 - |x|): y = 5 along
      // y = -1 + 14t.
      {"corner against a corner", {roof1, roof2}, {valley1, valley2}, {1, -1}, {-3, 13}, 3.0 / 7},
      // Inside the valley the nearer of its two lines changes where the
      // rung crosses x = 0; the root lies beyond, where (y - x) / sqrt(2) =
      // 20 - y along x = -2 + 5t, y = 2 + 18t.
      {"two insides against a line",
       {LinePiece(-50, 50, 0, 0), LinePiece(0, 0, 50, 50)},
       {high},
       {-2, 2},
       {3, 20},
       (18 * r2 - 4) / (13 + 18 * r2)},
      // The same corner seen from curve 2's side.
      {"a line against a corner",
       {top},
       {roof1, roof2},
       {4, 10},
       {1, -1},
       1 - (-226 + std::sqrt(226.0 * 226.0 + 4 * 9 * 119)) / 18},
  };
  for (const Row& row : rows) {
    const auto v = EquidistantVertices(row.c1, row.c2, {row.a}, {row.b});
    ASSERT_EQ(v.size(), 1u) << row.what;
    const double dx = row.b.x - row.a.x, dy = row.b.y - row.a.y;
    const double off = std::hypot(v[0].x - (row.a.x + row.t * dx), v[0].y - (row.a.y + row.t * dy));
    EXPECT_LE(off, 1e-12 * std::hypot(dx, dy)) << row.what;
  }
}

TEST(EquidistantLine, FindsTwoChangesOfSignThatLieCloseTogether) {
  // A spike of curve 1 reaching up to 2 below curve 2: along these rungs
  // d1 - d2 dips below zero and back within a short stretch beside the
  // spike, while both ends of that stretch and the midpoint lie on the same
  // side; a search that only compares the ends of wide parts leaves the
  // vertex at the midpoint.
  const std::vector<ChainPiece> c1 = {LinePiece(-100, 0, -1, 0), LinePiece(-1, 0, 0, 8),
                                      LinePiece(0, 8, 1, 0), LinePiece(1, 0, 100, 0)};
  const std::vector<ChainPiece> c2 = {LinePiece(-100, 10, 100, 10)};
  ExpectScannedRoots(c1, c2, {{-21.2, 8.6}, {-30.0, 8.2}, {25.0, 8.4}},
                     {{18.8, 8.8}, {14.0, 8.9}, {-20.0, 8.7}});
}

TEST(EquidistantLine, FarFromTheOriginTheVertexKeepsItsDigits) {
  // A line and one at a slope of 1/100 beside it, 10^8 units from the
  // origin, with rungs drifting up to 12,500 units along the edges. Along a
  // rung both distances are linear, so the root has a closed form, taken in
  // long double from the exact offsets to the origin of the drawing. Each
  // vertex lies within 1e-12 of its rung or an ulp of its coordinates,
  // whichever is larger (here the ulp, 1.5e-8, is the larger).
  const double ox = 1e8, oy = -7e7;
  const std::vector<ChainPiece> c1 = {LinePiece(ox - 60000, oy, ox + 60000, oy)};
  const std::vector<ChainPiece> c2 = {LinePiece(ox - 60000, oy + 5400, ox + 60000, oy + 6600)};
  std::vector<TPntField2> on1, on2;
  for (int k = 0; k <= 400; ++k) {
    const double x1 = -10000 + 50.0 * k, x2 = x1 + 500 + 30.0 * k;
    on1.push_back({ox + x1, oy});
    on2.push_back({ox + x2, oy + 6000 + x2 / 100});
  }
  const auto v = EquidistantVertices(c1, c2, on1, on2);
  ASSERT_EQ(v.size(), on1.size());
  using LD = long double;
  const LD ex = 40000, ey = 400, norm = std::sqrt(ex * ex + ey * ey);
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Offsets from the origin of the drawing: exact differences.
    const LD ax = on1[i].x - ox, ay = on1[i].y - oy;
    const LD bx = on2[i].x - ox, by = on2[i].y - oy;
    // d1 = y and d2 = -(e x (X - P)) / |e| with P = (-20000, 5800) on the
    // second line and e along it.
    auto g = [&](LD t) {
      const LD x = ax + t * (bx - ax), y = ay + t * (by - ay);
      return y + (ex * (y - 5800) - ey * (x + 20000)) / norm;
    };
    const LD t = -g(0) / (g(1) - g(0));
    const LD wx = ox + ax + t * (bx - ax), wy = oy + ay + t * (by - ay);
    const double len = std::hypot(on2[i].x - on1[i].x, on2[i].y - on1[i].y);
    const double ulp = std::nextafter(ox, 2 * ox) - ox;
    const double off = static_cast<double>(std::hypot(v[i].x - wx, v[i].y - wy));
    EXPECT_LE(off, std::max(1e-12 * len, ulp)) << "vertex " << i;
  }
}

TEST(EquidistantLine, NarrowEdgesBetweenTheFloatsKeepTheirPieces) {
  // Two edges 8 to 11 units apart, 10^9 from the origin, where floats lie
  // 64 apart: edge 1 at 26 above a float, edge 2 from 34 to 38 above it,
  // each of four collinear lines. Boxes over either edge's lines rounded to
  // the nearest float would move past the rungs' reach and lose the edge;
  // rounded outward they keep it. Along a rung both distances are linear,
  // so the root has a closed form, taken in long double from the exact
  // offsets as above.
  const double oy = 1e9;
  std::vector<ChainPiece> c1, c2;
  for (int k = 0; k < 4; ++k) {
    c1.push_back(LinePiece(250.0 * k, oy + 26, 250.0 * (k + 1), oy + 26));
    c2.push_back(LinePiece(250.0 * k, oy + 34 + k, 250.0 * (k + 1), oy + 35 + k));
  }
  std::vector<TPntField2> on1, on2;
  for (int k = 0; k <= 400; ++k) {
    const double x1 = 10 + 2.0 * k, x2 = x1 + 3;
    on1.push_back({x1, oy + 26});
    on2.push_back({x2, oy + (34 + x2 / 250)});
  }
  const auto v = EquidistantVertices(c1, c2, on1, on2);
  ASSERT_EQ(v.size(), on1.size());
  using LD = long double;
  const LD ex = 1000, ey = 4, norm = std::sqrt(ex * ex + ey * ey);
  double plainWorst = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const LD ax = on1[i].x, ay = on1[i].y - oy, bx = on2[i].x, by = on2[i].y - oy;
    // d1 = y - 26 and d2 = -(e x (X - P)) / |e| with P = (0, 34).
    auto g = [&](LD t) {
      const LD x = ax + t * (bx - ax), y = ay + t * (by - ay);
      return (y - 26) + (ex * (y - 34) - ey * x) / norm;
    };
    const LD t = -g(0) / (g(1) - g(0));
    plainWorst = std::max(plainWorst, static_cast<double>(std::fabs(t - 0.5L)));
    const LD wx = ax + t * (bx - ax), wy = oy + ay + t * (by - ay);
    const double len = std::hypot(on2[i].x - on1[i].x, on2[i].y - on1[i].y);
    const double ulp = std::nextafter(oy, 2 * oy) - oy;
    const double off = static_cast<double>(std::hypot(v[i].x - wx, v[i].y - wy));
    EXPECT_LE(off, std::max(1e-12 * len, ulp)) << "vertex " << i;
  }
  // The midpoints are not the answer: the test tells a lost edge apart.
  EXPECT_GT(plainWorst, 1e-4);
}

TEST(EquidistantLine, HostileNumbersEndWithoutHanging) {
  // Pieces and rungs at the ends of the double range and not numbers at
  // all: the refinement ends, keeps the count and leaves such rungs alone.
  const double nan = std::nan(""), big = 1.5e308;
  const std::vector<ChainPiece> c1 = {LinePiece(big, 0, big, 100), LinePiece(0, 0, 100, 0),
                                      LinePiece(nan, 0, 1, 1)};
  const std::vector<ChainPiece> c2 = {LinePiece(-big, 0, -big, 100), LinePiece(0, 10, 100, 10)};
  const std::vector<TPntField2> on1 = {{big, 0}, {50, 0}, {nan, 0}, {0, 0}, {-big, big}};
  const std::vector<TPntField2> on2 = {
      {-big, 0}, {50, 10}, {0, nan}, {1e-300, 1e-300}, {big, -big}};
  const auto v = EquidistantVertices(c1, c2, on1, on2);
  ASSERT_EQ(v.size(), on1.size());
  EXPECT_NEAR(v[1].x, 50.0, 1e-12);
  EXPECT_NEAR(v[1].y, 5.0, 1e-12);
}

TEST(EquidistantLine, DeviationOfAnAnswerAgainstItsSelection) {
  // Vertices (0, 5), (50, 6), (100, 5) between the lines y = 0 and y = 10:
  // |d1 - d2| is 0, 2 and 0.
  TJGdata sel, ans;
  sel.OpenTempFile(plat::Utf8ToUtf16(std::string(CL_TEST_DATA) + "/equidistant/parallel.txt"));
  ans.OpenTempFile(
      plat::Utf8ToUtf16(std::string(CL_TEST_DATA) + "/equidistant/parallel_answer.txt"));
  const LineDeviation d = MeasureDeviation(sel, ans);
  EXPECT_EQ(d.vertices, 3);
  EXPECT_NEAR(d.worst, 2.0, 1e-12);
  EXPECT_NEAR(d.mean, 2.0 / 3, 1e-12);
  // Drawn in its own group beside the answer.
  const std::string svg = RenderSvg(&sel, &ans, &ans);
  EXPECT_NE(svg.find("<g class=\"equidistant\">"), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"answer\">"), std::string::npos);
  EXPECT_EQ(RenderSvg(&sel, &ans).find("equidistant"), std::string::npos);
}

TEST(EquidistantLine, DeviationIsThePlainScansOverLinesAndArcs) {
  // Curve 1 a random walk of lines, curve 2 one tilted ellipse cut into arcs;
  // vertices on the pieces, near them and far away. The deviation must be
  // what measuring every piece for every vertex gives, to the bit.
  std::mt19937_64 rng(11);
  auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(rng() >> 11) * 0x1p-53;
  };
  std::ostringstream sel;
  sel.precision(17);
  double x = 0, y = 0;
  for (int i = 0; i < 400; ++i) {
    const double nx = x + uniform(-3, 5), ny = y + uniform(-4, 4);
    sel << x << " " << y << " " << nx << " " << ny << "\n";
    x = nx;
    y = ny;
  }
  for (int k = 0; k < 40; ++k) sel << "ci 300 0 120 " << 9 * k << " " << 9 * (k + 1) << " 0.4 25\n";
  sel << "hp1 0 0\nhp2 " << 300 + 120 * std::cos(25 * std::numbers::pi / 180) << " "
      << 120 * std::sin(25 * std::numbers::pi / 180) << "\n";
  std::ostringstream ans;
  ans.precision(17);
  ans << "pl\n";
  double ax = -50, ay = 0;
  for (int i = 0; i < 3000; ++i) {
    const double nx = uniform(-100, 1500), ny = i % 7 == 0 ? 0.0 : uniform(-300, 300);
    ans << ax << " " << ay << " " << nx << " " << ny << "\n";
    ax = nx;
    ay = ny;
  }
  ans << "#\n";
  TJGdata s, a;
  s.LoadFromBytes(sel.str());
  a.LoadFromBytes(ans.str());
  std::vector<ChainPiece> c1, c2;
  TraceCurves(s, c1, c2);
  ASSERT_EQ(c1.size(), 400u);
  ASSERT_EQ(c2.size(), 40u);
  const LineDeviation plain = support::PlainDeviation(c1, c2, a);
  const LineDeviation d = MeasureDeviation(s, a);
  EXPECT_EQ(d.vertices, 3001);
  EXPECT_EQ(d.vertices, plain.vertices);
  EXPECT_EQ(d.worst, plain.worst);
  EXPECT_EQ(d.mean, plain.mean);
}

// --- the option

TEST(EquidistantOption, OffUnlessTheFlagIsGiven) {
  // On the concentric arcs the two lines differ; without the flag the answer
  // is the plain one, byte for byte, even with an options file in the folder.
  auto answer = [](bool flag, bool ini) {
    const fs::path dir =
        support::FreshFolder() / (std::string(flag ? "f" : "-") + (ini ? "i" : "-"));
    fs::create_directories(dir);
    fs::copy_file(fs::path(CL_TEST_DATA) / "equidistant" / "concentric_arcs.txt",
                  dir / "JWC_TEMP.TXT");
    if (ini) support::WriteBytes(dir / "centerline.ini", "[centerline]\r\nequidistant=1\r\n");
    std::vector<std::string> args = {"--folder", dir.string(), "edit1=5", "edit2=5", "ok"};
    if (flag) args.insert(args.begin() + 2, "--equidistant");
    std::ostringstream out, err;
    EXPECT_EQ(RunCenterlineCli(args, out, err), 0);
    return support::ReadBytes(dir / "JWC_TEMP.TXT");
  };
  const std::string plain = answer(false, false);
  EXPECT_EQ(answer(false, true), plain);
  EXPECT_NE(answer(true, false), plain);
  EXPECT_EQ(answer(true, false), answer(true, true));
}

}  // namespace
