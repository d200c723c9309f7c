// The correctly rounded sin, cos, sincos and atan2: every result is the exact
// value rounded to the nearest double, the same on every platform. The table
// of hard arguments runs everywhere; the Linux build also judges a few
// hundred thousand arguments by MPFR.
#include "helpers/CrMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#ifdef CL_HAVE_MPFR
#include "tests/MpfrJudge.h"
#endif

namespace {

enum class Fn { kSin, kCos, kAtan2 };

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double Call(Fn f, double a, double b) {
  switch (f) {
    case Fn::kSin:
      return CrSin(a);
    case Fn::kCos:
      return CrCos(a);
    default:
      return CrAtan2(a, b);
  }
}

// Arguments whose exact result lies next to a midpoint between two doubles,
// so that a result correct to a few units beyond the last place still rounds
// the wrong way: built where the Taylor series' second term is half a unit
// (the number of bits is how far past the last place the value agrees with
// the midpoint), doubles next to multiples of pi/2 (the reduction must keep
// all the bits), the double nearest to a multiple of pi/2, and quotients that
// are exact midpoints of subnormals (atan lies just below). The results were
// computed by MPFR (bench/trig/trig_check.cpp, "trig-check hard"); the Linux
// build judges them again.
struct Hard {
  Fn f;
  double a, b, expected;
};
constexpr Hard kHard[] = {
    {Fn::kAtan2, -0x0.0000000000001p-1022, 0x1p+1, -0x0p+0},  // subnormal quotient at a midpoint
    {Fn::kAtan2, -0x0.0000000000003p-1022, 0x1p+1,
     -0x0.0000000000001p-1022},  // subnormal quotient at a midpoint
    {Fn::kAtan2, -0x0.0000000000005p-1022, 0x1p+1,
     -0x0.0000000000002p-1022},  // subnormal quotient at a midpoint
    {Fn::kAtan2, -0x0.0000000000007p-1022, 0x1p+1,
     -0x0.0000000000003p-1022},  // subnormal quotient at a midpoint
    {Fn::kAtan2, -0x0.730d67819e8d2p-1022, -0x1.1ccf385ebc8ap+1023,
     -0x1.921fb54442d18p+1},  // -pi plus an underflow
    {Fn::kAtan2, -0x1.0000000000001p-1022, 0x1p+1,
     -0x0.8p-1022},                                         // subnormal quotient at a midpoint
    {Fn::kAtan2, 0x0.0000000000001p-1022, 0x1p+1, 0x0p+0},  // subnormal quotient at a midpoint
    {Fn::kAtan2, 0x0.0000000000003p-1022, -0x1p+1, 0x1.921fb54442d18p+1},  // pi minus a subnormal
    {Fn::kAtan2, 0x0.0000000000003p-1022, 0x1p+1,
     0x0.0000000000001p-1022},  // subnormal quotient at a midpoint
    {Fn::kAtan2, 0x0.0000000000005p-1022, 0x1p+1,
     0x0.0000000000002p-1022},  // subnormal quotient at a midpoint
    {Fn::kAtan2, 0x0.0000000000007p-1022, 0x1p+1,
     0x0.0000000000003p-1022},  // subnormal quotient at a midpoint
    {Fn::kAtan2, 0x0.730d67819e8d2p-1022, 0x1.1ccf385ebc8ap+1023,
     0x0p+0},                                                    // quotient underflows to 0
    {Fn::kAtan2, 0x1.0000000000001p-1022, 0x1p+1, 0x0.8p-1022},  // subnormal quotient at a midpoint
    {Fn::kAtan2, 0x1.02a3ad2ef6f4bp-24, 0x1p+0,
     0x1.02a3ad2ef6f46p-24},  // z^3/3 at a half unit, 50 bits
    {Fn::kAtan2, 0x1.07eb4e8a2ef9ep-22, 0x1p+0,
     0x1.07eb4e8a2ef4p-22},  // z^3/3 at a half unit, 45 bits
    {Fn::kAtan2, 0x1.083e00f2c737dp-20, 0x1p+0,
     0x1.083e00f2c6dap-20},  // z^3/3 at a half unit, 30 bits
    {Fn::kAtan2, 0x1.08432a61940e8p-18, 0x1p+0,
     0x1.08432a618e30bp-18},  // z^3/3 at a half unit, 22 bits
    {Fn::kAtan2, 0x1.1ccf385ebc8ap+1023, 0x0.730d67819e8d2p-1022,
     0x1.921fb54442d18p+0},  // quotient overflows
    {Fn::kAtan2, 0x1.250bfe1b082f5p-26, 0x1p+0,
     0x1.250bfe1b082f5p-26},  // z^3/3 at a half unit, 53 bits
    {Fn::kAtan2, 0x1.5b72207f35e29p-18, 0x1p+0,
     0x1.5b72207f288d4p-18},  // z^3/3 at a half unit, 20 bits
    {Fn::kAtan2, 0x1.5b737befb5754p-20, 0x1p+0,
     0x1.5b737befb49ffp-20},  // z^3/3 at a half unit, 28 bits
    {Fn::kAtan2, 0x1.5b893186b12edp-22, 0x1p+0,
     0x1.5b893186b1218p-22},  // z^3/3 at a half unit, 37 bits
    {Fn::kAtan2, 0x1.5ce31c83539e7p-24, 0x1p+0,
     0x1.5ce31c83539dap-24},  // z^3/3 at a half unit, 49 bits
    {Fn::kAtan2, 0x1.d1313cea4ac95p-20, 0x1p+0,
     0x1.d1313cea48c95p-20},  // z^3/3 at a half unit, 26 bits
    {Fn::kAtan2, 0x1.d155915b48526p-22, 0x1p+0,
     0x1.d155915b48326p-22},  // z^3/3 at a half unit, 34 bits
    {Fn::kAtan2, 0x1.d397db379ebe6p-24, 0x1p+0,
     0x1.d397db379ebc5p-24},  // z^3/3 at a half unit, 50 bits
    {Fn::kAtan2, 0x1.f51a62037e957p-26, 0x1p+0,
     0x1.f51a62037e954p-26},  // z^3/3 at a half unit, 53 bits
    {Fn::kAtan2, 0x1p+1, 0x0.0000000000003p-1022, 0x1.921fb54442d18p+0},  // pi/2 minus a subnormal
    {Fn::kCos, 0x1.2c2fc595456a7p-25, 0x0p+0,
     0x1.ffffffffffffbp-1},  // x^2/2 at a half unit, 53 bits
    {Fn::kCos, 0x1.2d97c7f3321d2p+2, 0x0p+0, -0x1.a79394c9e8a0ap-53},  // next to k pi/2, 2 bits
    {Fn::kCos, 0x1.3988e1409212fp-26, 0x0p+0,
     0x1.ffffffffffffep-1},  // x^2/2 at a half unit, 52 bits
    {Fn::kCos, 0x1.3c3a82af33036p-18, 0x0p+0,
     0x1.ffffffffe796p-1},                              // x^2/2 at a half unit, 22 bits
    {Fn::kCos, 0x1.6a09e667f3bccp-27, 0x0p+0, 0x1p+0},  // x^2/2 at a half unit, 53 bits
    {Fn::kCos, 0x1.6ac5b262ca1ffp+849, 0x0p+0,
     -0x1.14ae72e6ba22fp-61},  // nearest double to a multiple of pi/2, 1 bits
    {Fn::kCos, 0x1.7681cc9b2df96p+30, 0x0p+0, 0x1.fffffffffffffp-1},  // next to k pi/2, 2 bits
    {Fn::kCos, 0x1.7ac21d9beb6f9p+17, 0x0p+0, 0x1p+0},                // next to k pi/2, 1 bits
    {Fn::kCos, 0x1.88b2f704a9409p+10, 0x0p+0, 0x1p+0},                // next to k pi/2, 1 bits
    {Fn::kCos, 0x1.921fb54442d18p+0, 0x0p+0, 0x1.1a62633145c07p-54},  // next to k pi/2, 1 bits
    {Fn::kCos, 0x1.921fb54442d18p+1, 0x0p+0, -0x1p+0},                // next to k pi/2, 1 bits
    {Fn::kCos, 0x1.921fb54442d18p+2, 0x0p+0, 0x1p+0},                 // next to k pi/2, 1 bits
    {Fn::kCos, 0x1.94c583ada5b53p-26, 0x0p+0,
     0x1.ffffffffffffdp-1},  // x^2/2 at a half unit, 52 bits
    {Fn::kCos, 0x1.974b2334f2349p-24, 0x0p+0,
     0x1.fffffffffffd7p-1},  // x^2/2 at a half unit, 49 bits
    {Fn::kCos, 0x1.fa17454877fa7p-22, 0x0p+0,
     0x1.ffffffffffc18p-1},  // x^2/2 at a half unit, 38 bits
    {Fn::kSin, 0x1.0772a86415938p-22, 0x0p+0,
     0x1.0772a8641590ap-22},  // x^3/6 at a half unit, 47 bits
    {Fn::kSin, 0x1.08367e81120a4p-20, 0x0p+0,
     0x1.08367e8111db6p-20},  // x^3/6 at a half unit, 37 bits
    {Fn::kSin, 0x1.0842b2425db4cp-18, 0x0p+0,
     0x1.0842b2425ac5ep-18},                            // x^3/6 at a half unit, 27 bits
    {Fn::kSin, 0x1.2d97c7f3321d2p+2, 0x0p+0, -0x1p+0},  // next to k pi/2, 1 bits
    {Fn::kSin, 0x1.58868e3115188p-24, 0x0p+0,
     0x1.58868e3115182p-24},  // x^3/6 at a half unit, 50 bits
    {Fn::kSin, 0x1.5b43afae21f18p-22, 0x0p+0,
     0x1.5b43afae21eaep-22},  // x^3/6 at a half unit, 45 bits
    {Fn::kSin, 0x1.5b6f2417c2589p-20, 0x0p+0,
     0x1.5b6f2417c1edfp-20},  // x^3/6 at a half unit, 33 bits
    {Fn::kSin, 0x1.5b71db01fc2f7p-18, 0x0p+0,
     0x1.5b71db01f584dp-18},  // x^3/6 at a half unit, 25 bits
    {Fn::kSin, 0x1.6ac5b262ca1ffp+849, 0x0p+0,
     0x1p+0},  // nearest double to a multiple of pi/2, 1 bits
    {Fn::kSin, 0x1.7137449123ef6p-26, 0x0p+0,
     0x1.7137449123ef6p-26},  // x^3/6 at a half unit, 53 bits
    {Fn::kSin, 0x1.7681cc9b2df96p+30, 0x0p+0, -0x1.1d32adda8fc3p-26},   // next to k pi/2, 1 bits
    {Fn::kSin, 0x1.7ac21d9beb6f9p+17, 0x0p+0, -0x1.f5f9ebadc8d2ep-37},  // next to k pi/2, 1 bits
    {Fn::kSin, 0x1.88b2f704a9409p+10, 0x0p+0, -0x1.69e20a6f0f0efp-43},  // next to k pi/2, 3 bits
    {Fn::kSin, 0x1.921fb54442d18p+0, 0x0p+0, 0x1p+0},                   // next to k pi/2, 1 bits
    {Fn::kSin, 0x1.921fb54442d18p+1, 0x0p+0, 0x1.1a62633145c07p-53},    // next to k pi/2, 1 bits
    {Fn::kSin, 0x1.921fb54442d18p+2, 0x0p+0, -0x1.1a62633145c07p-52},   // next to k pi/2, 1 bits
    {Fn::kSin, 0x1.d12f1e36dab27p-18, 0x0p+0,
     0x1.d12f1e36cab27p-18},  // x^3/6 at a half unit, 23 bits
    {Fn::kSin, 0x1.d133a91f0596p-20, 0x0p+0,
     0x1.d133a91f0496p-20},  // x^3/6 at a half unit, 31 bits
    {Fn::kSin, 0x1.d17c4b942aca3p-22, 0x0p+0,
     0x1.d17c4b942aba2p-22},  // x^3/6 at a half unit, 45 bits
    {Fn::kSin, 0x1.d5fa99d152092p-24, 0x0p+0,
     0x1.d5fa99d152081p-24},  // x^3/6 at a half unit, 48 bits
};

TEST(CrMath, HardArguments) {
  for (const Hard& c : kHard) {
    EXPECT_EQ(Bits(Call(c.f, c.a, c.b)), Bits(c.expected)) << c.a << " " << c.b;
    if (c.f != Fn::kAtan2) {
      // sincos gives both, the same bits.
      double s, co;
      CrSinCos(c.a, s, co);
      EXPECT_EQ(Bits(c.f == Fn::kSin ? s : co), Bits(c.expected)) << c.a;
    }
  }
}

// The sine table written out in the source: every value and its halves as
// the fixed-point series and the split give them.
TEST(CrMath, SinCosTableMatchesItsRecomputation) {
  EXPECT_EQ(crmath_detail::SinCosTableErrors(), 0);
}

// IEEE special cases as the C library gives them (C's Annex F for atan2).
TEST(CrMath, SpecialCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double pi = 3.141592653589793116, pio2 = 1.570796326794896558;
  const double pio4 = 0.7853981633974482790, pi3o4 = 2.356194490192344837;
  EXPECT_EQ(Bits(CrSin(0.0)), Bits(0.0));
  EXPECT_EQ(Bits(CrSin(-0.0)), Bits(-0.0));
  EXPECT_EQ(CrCos(0.0), 1.0);
  EXPECT_EQ(CrCos(-0.0), 1.0);
  EXPECT_EQ(Bits(CrSin(0x1p-1074)), Bits(0x1p-1074));
  EXPECT_EQ(Bits(CrSin(-0x1p-1074)), Bits(-0x1p-1074));
  EXPECT_EQ(CrCos(0x1p-1074), 1.0);
  for (const double v : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(CrSin(v))) << v;
    EXPECT_TRUE(std::isnan(CrCos(v))) << v;
    double s = 0, c = 0;
    CrSinCos(v, s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << v;
  }
  const struct {
    double y, x, expected;
  } atan2Cases[] = {
      {0.0, 1.0, 0.0},       {-0.0, 1.0, -0.0},      {0.0, 0.0, 0.0},    {-0.0, 0.0, -0.0},
      {0.0, -0.0, pi},       {-0.0, -0.0, -pi},      {0.0, -1.0, pi},    {-0.0, -1.0, -pi},
      {0.0, inf, 0.0},       {-0.0, -inf, -pi},      {1.0, 0.0, pio2},   {1.0, -0.0, pio2},
      {-1.0, 0.0, -pio2},    {-1.0, -0.0, -pio2},    {inf, 1.0, pio2},   {-inf, -1.0, -pio2},
      {inf, inf, pio4},      {-inf, inf, -pio4},     {inf, -inf, pi3o4}, {-inf, -inf, -pi3o4},
      {1.0, inf, 0.0},       {-1.0, inf, -0.0},      {1.0, -inf, pi},    {-1.0, -inf, -pi},
      {1e308, 1e-308, pio2}, {-1e-308, -1e308, -pi}, {1.0, 1.0, pio4},   {-1.0, -1.0, -pi3o4},
  };
  for (const auto& c : atan2Cases)
    EXPECT_EQ(Bits(CrAtan2(c.y, c.x)), Bits(c.expected)) << c.y << ", " << c.x;
  EXPECT_TRUE(std::isnan(CrAtan2(nan, 1.0)));
  EXPECT_TRUE(std::isnan(CrAtan2(1.0, nan)));
  EXPECT_TRUE(std::isnan(CrAtan2(nan, inf)));
}

// The angles the program turns by: the RotateY case, whose huge angle
// a sloppy reduction gets wrong in the leading digits (value from MPFR).
TEST(CrMath, HugeDegreeAngle) {
  const double a = -33149154668362.75 * 0.017453292519943277778;
  EXPECT_EQ(Bits(CrSin(a)), Bits(0x1.361fe98e2ae28p-1)) << CrSin(a);
}

// The array forms against the single calls, to the bit: angles and pairs
// at the edges of the fast paths' ranges (where an element must take the
// single call) and of their tables, the special values, the hard arguments
// and random ones, all mixed in one array so that an element taken aside
// lands in its own place; then slices of every length up to past two
// passes at odd offsets.
struct ArrayArgs {
  std::vector<double> t, y, x;
};

ArrayArgs MakeArrayArgs() {
  ArrayArgs a;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double specials[] = {0.0,
                             -0.0,
                             inf,
                             -inf,
                             nan,
                             0x1p-1074,
                             -0x1p-1074,
                             0x1p-1022,
                             0x1.fffffffffffffp+1023,
                             -0x1.fffffffffffffp+1023,
                             1.0,
                             -1.0};
  for (const double v : specials) a.t.push_back(v);
  // Next to where the fast path starts and ends, and huge.
  for (const double edge : {0x1p-27, 0x1p-26, 0x1p19, 0x1p30, 1e22, 0x1p1000}) {
    double v = edge;
    for (int k = 0; k < 4; ++k) v = std::nextafter(v, 0);
    for (int k = 0; k < 9; ++k, v = std::nextafter(v, inf)) {
      a.t.push_back(v);
      a.t.push_back(-v);
    }
  }
  // Midpoints between the sine table's points, in several quadrants.
  const double pio2 = 0x1.921fb54442d18p+0;
  for (int i = 0; i <= 202; i += 3)
    for (int k = -5; k <= 5; ++k) {
      const double mid = k * pio2 + (i + 0.5) / 256;
      a.t.push_back(std::nextafter(mid, -inf));
      a.t.push_back(mid);
      a.t.push_back(std::nextafter(mid, inf));
    }
  for (const Hard& h : kHard)
    if (h.f != Fn::kAtan2) a.t.push_back(h.a);

  for (const double v : specials)
    for (const double w : specials) {
      a.y.push_back(v);
      a.x.push_back(w);
    }
  // Operands next to where the arc tangent's fast path scales them.
  for (const double edge : {0x1p-400, 0x1p400}) {
    double v = std::nextafter(std::nextafter(edge, 0), 0);
    for (int k = 0; k < 5; ++k, v = std::nextafter(v, inf))
      for (const double other : {1.0, -3.0, 0x1p-390, 0x1p390, 0x1p-1000, 0x1p1000}) {
        a.y.push_back(v);
        a.x.push_back(other);
        a.y.push_back(-other);
        a.x.push_back(v);
      }
  }
  // Quotients next to the arc tangent table's midpoints and the 5/8 step,
  // in every octant.
  for (int i = 0; i <= 128; i += 2)
    for (const double z : {(i + 0.5) / 128, (i + 0.625) / 128}) {
      const double m = z * 3.0;
      for (const double n : {std::nextafter(m, 0), m, std::nextafter(m, inf)}) {
        if (n > 3.0) continue;
        for (int o = 0; o < 8; ++o) {
          double y = o & 4 ? 3.0 : n, x = o & 4 ? n : 3.0;
          if (o & 1) y = -y;
          if (o & 2) x = -x;
          a.y.push_back(y);
          a.x.push_back(x);
        }
      }
    }
  for (const Hard& h : kHard)
    if (h.f == Fn::kAtan2) {
      a.y.push_back(h.a);
      a.x.push_back(h.b);
    }

  std::mt19937_64 rng(20261218);
  auto uniform = [&rng](double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(rng() >> 11) * 0x1.0p-53);
  };
  auto bits = [&rng] {
    for (;;) {
      const std::uint64_t b = rng();
      double v;
      std::memcpy(&v, &b, sizeof v);
      if (std::isfinite(v)) return v;
    }
  };
  for (int i = 0; i < 150000; ++i) {
    a.t.push_back(i % 8 == 7 ? bits() : i % 8 == 6 ? uniform(-1e6, 1e6) : uniform(-10, 10));
    a.y.push_back(i % 8 == 7 ? bits() : uniform(-10, 10));
    a.x.push_back(i % 8 == 7 ? bits() : i % 8 == 6 ? uniform(-1e-9, 1e-9) : uniform(-10, 10));
  }
  // Spread the edge cases among the random ones.
  std::shuffle(a.t.begin(), a.t.end(), rng);
  std::vector<std::size_t> order(a.y.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  ArrayArgs b;
  b.t = a.t;
  for (const std::size_t i : order) {
    b.y.push_back(a.y[i]);
    b.x.push_back(a.x[i]);
  }
  return b;
}

TEST(CrMath, ArraysGiveTheSingleCallsBits) {
  const ArrayArgs a = MakeArrayArgs();
  const int nt = static_cast<int>(a.t.size()), np = static_cast<int>(a.y.size());
  std::vector<double> s(nt), c(nt), r(np);
  CrSinCosN(a.t.data(), s.data(), c.data(), nt);
  CrAtan2N(a.y.data(), a.x.data(), r.data(), np);
  int misses = 0;
  for (int i = 0; i < nt && misses < 20; ++i) {
    const bool ok = Bits(s[i]) == Bits(CrSin(a.t[i])) && Bits(c[i]) == Bits(CrCos(a.t[i]));
    EXPECT_TRUE(ok) << std::hexfloat << "sincos of " << a.t[i] << ": " << s[i] << " " << c[i];
    misses += !ok;
  }
  for (int i = 0; i < np && misses < 20; ++i) {
    const bool ok = Bits(r[i]) == Bits(CrAtan2(a.y[i], a.x[i]));
    EXPECT_TRUE(ok) << std::hexfloat << "atan2(" << a.y[i] << ", " << a.x[i] << "): " << r[i];
    misses += !ok;
  }
  // Slices: every length up to past two passes, at odd offsets; the
  // elements beyond a slice stay untouched.
  for (int len = 0; len <= 70; ++len) {
    const int at = 1 + 7 * len;
    std::vector<double> s2(len + 1, 5.0), c2(len + 1, 5.0), r2(len + 1, 5.0);
    CrSinCosN(a.t.data() + at, s2.data(), c2.data(), len);
    CrAtan2N(a.y.data() + at, a.x.data() + at, r2.data(), len);
    for (int i = 0; i < len; ++i) {
      ASSERT_EQ(Bits(s2[i]), Bits(s[at + i])) << len << " " << i;
      ASSERT_EQ(Bits(c2[i]), Bits(c[at + i])) << len << " " << i;
      ASSERT_EQ(Bits(r2[i]), Bits(r[at + i])) << len << " " << i;
    }
    EXPECT_EQ(s2[len], 5.0);
    EXPECT_EQ(c2[len], 5.0);
    EXPECT_EQ(r2[len], 5.0);
  }
}

// The array forms on their own against known values: the specials and the
// hard arguments, so that an agreement with a wrong single call shows.
TEST(CrMath, ArraysHardArgumentsAndSpecials) {
  std::vector<double> t, y, x, expT, expA;
  std::vector<bool> isSin;
  for (const Hard& h : kHard) {
    if (h.f == Fn::kAtan2) {
      y.push_back(h.a);
      x.push_back(h.b);
      expA.push_back(h.expected);
    } else {
      t.push_back(h.a);
      expT.push_back(h.expected);
      isSin.push_back(h.f == Fn::kSin);
    }
  }
  const double inf = std::numeric_limits<double>::infinity();
  const double pi = 3.141592653589793116, pio2 = 1.570796326794896558;
  const double more[][3] = {{0.0, -0.0, pi},    {-0.0, -1.0, -pi},
                            {-1.0, 0.0, -pio2}, {inf, -inf, 2.356194490192344837},
                            {1.0, -inf, pi},    {-1.0, inf, -0.0}};
  for (const auto& m : more) {
    y.push_back(m[0]);
    x.push_back(m[1]);
    expA.push_back(m[2]);
  }
  std::vector<double> s(t.size()), c(t.size()), a(y.size());
  CrSinCosN(t.data(), s.data(), c.data(), static_cast<int>(t.size()));
  CrAtan2N(y.data(), x.data(), a.data(), static_cast<int>(y.size()));
  for (std::size_t i = 0; i < t.size(); ++i)
    EXPECT_EQ(Bits(isSin[i] ? s[i] : c[i]), Bits(expT[i])) << std::hexfloat << t[i];
  for (std::size_t i = 0; i < y.size(); ++i)
    EXPECT_EQ(Bits(a[i]), Bits(expA[i])) << std::hexfloat << y[i] << " " << x[i];
  const double ts[] = {inf, -0.0, 0x1p-1074};
  double ss[3], cs[3];
  CrSinCosN(ts, ss, cs, 3);
  EXPECT_TRUE(std::isnan(ss[0]) && std::isnan(cs[0]));
  EXPECT_EQ(Bits(ss[1]), Bits(-0.0));
  EXPECT_EQ(cs[1], 1.0);
  EXPECT_EQ(Bits(ss[2]), Bits(0x1p-1074));
  EXPECT_EQ(cs[2], 1.0);
}

#ifdef CL_HAVE_MPFR

judge::Fn J(Fn f) {
  return f == Fn::kSin ? judge::Fn::kSin : f == Fn::kCos ? judge::Fn::kCos : judge::Fn::kAtan2;
}

TEST(CrMath, HardArgumentsJudgedByMpfr) {
  for (const Hard& c : kHard)
    EXPECT_EQ(Bits(judge::Rounded(J(c.f), c.a, c.b)), Bits(c.expected)) << c.a << " " << c.b;
  const double a = -33149154668362.75 * 0.017453292519943277778;
  EXPECT_EQ(Bits(judge::Rounded(judge::Fn::kSin, a)), Bits(0x1.361fe98e2ae28p-1));
}

// The fast paths' table steps: reduced angles at and next to the midpoints
// (i + 1/2)/256 between the sine table's points, in every quadrant and both
// signs, and quotients at and next to (i + 1/2)/128 and 5/8 of 1/128 between
// the arc tangent table's points, in every quadrant; each a point where the
// table index changes and the exactness of the remainder is at its edge.
TEST(CrMath, TableEdgesAgreeWithMpfr) {
  const double pio2 = 0x1.921fb54442d18p+0;
  // Halfway between two table points, and where the table point taken from
  // the reduction's first step changes (256 (1 - 2^-20) times it crosses a
  // half).
  for (int i = 0; i <= 202; ++i) {
    for (int k = -4; k <= 4; ++k) {
      for (const double edge : {(i + 0.5) / 256, (i + 0.5) / (256 - 0x1p-12)}) {
        const double mid = k * pio2 + edge;
        double x = std::nextafter(std::nextafter(mid, -1e9), -1e9);
        for (int step = 0; step < 5; ++step, x = std::nextafter(x, 1e9)) {
          double s, c;
          CrSinCos(x, s, c);
          const double rs = judge::Rounded(judge::Fn::kSin, x);
          const double rc = judge::Rounded(judge::Fn::kCos, x);
          EXPECT_EQ(Bits(CrSin(x)), Bits(rs)) << std::hexfloat << x;
          EXPECT_EQ(Bits(CrCos(x)), Bits(rc)) << std::hexfloat << x;
          EXPECT_EQ(Bits(s), Bits(rs)) << std::hexfloat << x;
          EXPECT_EQ(Bits(c), Bits(rc)) << std::hexfloat << x;
        }
      }
    }
  }
  for (int i = 0; i <= 128; ++i) {
    for (double z : {(i + 0.5) / 128, (i + 0.625) / 128}) {
      for (double b : {1.0, 3.0, 0x1.5p-600, 0x1.3p700}) {
        double a = std::nextafter(std::nextafter(z * b, 0), 0);
        for (int step = 0; step < 5; ++step, a = std::nextafter(a, 1e308)) {
          if (a > b) continue;
          for (int quadrant = 0; quadrant < 8; ++quadrant) {
            double y = quadrant & 4 ? b : a, x = quadrant & 4 ? a : b;
            if (quadrant & 1) y = -y;
            if (quadrant & 2) x = -x;
            EXPECT_EQ(Bits(CrAtan2(y, x)), Bits(judge::Rounded(judge::Fn::kAtan2, y, x)))
                << std::hexfloat << "atan2(" << y << ", " << x << ")";
          }
        }
      }
    }
  }
}

// Angles and pairs over the ranges the program meets and the edges, every
// result to the bit; the accurate path alone on a share of them.
TEST(CrMath, AgreesWithMpfr) {
  judge::Args args(20261217);
  const long long undecided = crmath_detail::UndecidedCalls();
  int misses = 0;
  for (int i = 0; i < 100000 && misses < 20; ++i) {
    const double x = args.Angle();
    const double rs = judge::Rounded(judge::Fn::kSin, x), rc = judge::Rounded(judge::Fn::kCos, x);
    double s, c;
    CrSinCos(x, s, c);
    const bool ok = Bits(CrSin(x)) == Bits(rs) && Bits(CrCos(x)) == Bits(rc) &&
                    Bits(s) == Bits(rs) && Bits(c) == Bits(rc);
    EXPECT_TRUE(ok) << std::hexfloat << "x = " << x;
    double y, x2;
    args.Pair(y, x2);
    const double ra = judge::Rounded(judge::Fn::kAtan2, y, x2);
    EXPECT_EQ(Bits(CrAtan2(y, x2)), Bits(ra))
        << std::hexfloat << "atan2(" << y << ", " << x2 << ")";
    if (i % 64 == 0) {
      EXPECT_EQ(Bits(crmath_detail::SinAccurate(x)), Bits(rs)) << std::hexfloat << x;
      EXPECT_EQ(Bits(crmath_detail::CosAccurate(x)), Bits(rc)) << std::hexfloat << x;
      EXPECT_EQ(Bits(crmath_detail::Atan2Accurate(y, x2)), Bits(ra))
          << std::hexfloat << y << " " << x2;
    }
    misses += !ok || Bits(CrAtan2(y, x2)) != Bits(ra);
  }
  // No accurate result came within its error of a midpoint.
  EXPECT_EQ(crmath_detail::UndecidedCalls(), undecided);
}

// The array forms judged by MPFR on the arguments the single calls are
// judged on.
TEST(CrMath, ArraysAgreeWithMpfr) {
  judge::Args args(20261219);
  constexpr int kN = 40000;
  std::vector<double> t(kN), y(kN), x(kN), s(kN), c(kN), a(kN);
  for (int i = 0; i < kN; ++i) {
    t[i] = args.Angle();
    args.Pair(y[i], x[i]);
  }
  CrSinCosN(t.data(), s.data(), c.data(), kN);
  CrAtan2N(y.data(), x.data(), a.data(), kN);
  int misses = 0;
  for (int i = 0; i < kN && misses < 20; ++i) {
    const bool ok = Bits(s[i]) == Bits(judge::Rounded(judge::Fn::kSin, t[i])) &&
                    Bits(c[i]) == Bits(judge::Rounded(judge::Fn::kCos, t[i])) &&
                    Bits(a[i]) == Bits(judge::Rounded(judge::Fn::kAtan2, y[i], x[i]));
    EXPECT_TRUE(ok) << std::hexfloat << t[i] << "; atan2(" << y[i] << ", " << x[i] << ")";
    misses += !ok;
  }
}

#endif

}  // namespace
