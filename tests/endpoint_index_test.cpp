// The index by coordinates must find exactly the entry the plain scan finds:
// the lowest available one of the chain's attributes within 1e-10 on both
// axes, whatever the coordinates (ties, near misses, huge, non-finite).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "tool/EndpointTable.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Coord = std::function<double(std::mt19937_64&)>;

double Pick(std::mt19937_64& rng, std::initializer_list<double> values) {
  return values.begin()[rng() % values.size()];
}

// Offsets around the 1e-10 window: inside, on its edge, just past it.
double Nudge(std::mt19937_64& rng) {
  return Pick(rng, {0.0, 0.0, 5e-11, -5e-11, 1e-10, -1e-10, 1.0000001e-10, -1.0000001e-10, 2e-10,
                    -2e-10, 3e-10, -0.0});
}

TEST(EndpointIndex, FindsWhatThePlainScanFinds) {
  const struct {
    const char* what;
    Coord coord;
  } cases[] = {
      {"a small lattice: many shared ends and ties",
       [](std::mt19937_64& r) { return 10.0 * static_cast<double>(r() % 4) + Nudge(r); }},
      {"around zero, signed zeros and tiny values",
       [](std::mt19937_64& r) {
         return Pick(r, {0.0, -0.0, 1e-300, -4e-320}) + Nudge(r);
       }},
      {"far from the origin, where 1e-10 is below the spacing of doubles",
       [](std::mt19937_64& r) {
         return Pick(r, {1e6, -3e9, 7.5e12, 0x1p40, -0x1p40, 0x1p41}) *
                    (1 + static_cast<double>(r() % 3) * 0x1p-52) +
                Nudge(r);
       }},
      {"on cell borders",
       [](std::mt19937_64& r) { return static_cast<double>(r() % 5) * 0x1p-20 + Nudge(r); }},
      {"non-finite and beyond the grid",
       [](std::mt19937_64& r) {
         return Pick(r, {kNaN, kInf, -kInf, 1e300, 5.0, 5.0, 5.0 + 1e-10});
       }},
  };
  for (const auto& c : cases) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 40; ++round) {
      const int pn = 2 * static_cast<int>(1 + rng() % 60);
      std::vector<TPntField> pnt(static_cast<std::size_t>(pn) + 500);
      for (int i = 0; i < pn; ++i) {
        TPntField& p = pnt[i];
        p.x = c.coord(rng);
        p.y = c.coord(rng);
        p.t2 = i % 2;
        p.col = 1 + static_cast<int>(rng() % 2);
        p.lay = static_cast<int>(rng() % 4 == 0);
        p.ltp = 1;
        p.fl = true;
      }
      PntIndex ix;
      BuildPntIndex(ix, pnt, pn);
      // Walk as a chain does: elements drop out pair by pair, and every
      // query is asked of both searches at every stage.
      for (int step = 0; step <= pn / 2; ++step) {
        for (int q = 0; q < pn; ++q) {
          const TPntField& chain = pnt[static_cast<std::size_t>(rng() % pn)];
          double x = pnt[q].x, y = pnt[q].y;
          if (q % 3 == 1) x += Nudge(rng);
          if (q % 3 == 2) y = c.coord(rng);
          ASSERT_EQ(FindNext(ix, pnt, pn, chain, x, y), FindNextScan(pnt, pn, chain, x, y))
              << c.what << ", round " << round << ", query (" << x << ", " << y << ")";
        }
        const int e = 2 * static_cast<int>(rng() % (pn / 2));
        pnt[e].fl = pnt[e + 1].fl = false;
      }
    }
  }
}

TEST(EndpointIndex, LowestIndexAmongCoincidentEnds) {
  // Five ends at one point; the chain continues with the lowest available
  // one of its attributes.
  std::vector<TPntField> pnt(500);
  for (int i = 0; i < 10; ++i) {
    pnt[i] = {i % 2 == 0 ? 3.0 : 100.0 + i, 4.0, 0, i % 2, i / 2, 0, 0, 1, 1, true};
  }
  pnt[2].col = 2;  // another colour
  PntIndex ix;
  BuildPntIndex(ix, pnt, 10);
  const TPntField chain = pnt[0];
  EXPECT_EQ(FindNext(ix, pnt, 10, chain, 3.0, 4.0), 0);
  pnt[0].fl = pnt[1].fl = false;
  EXPECT_EQ(FindNext(ix, pnt, 10, chain, 3.0, 4.0), 4);
  EXPECT_EQ(FindNext(ix, pnt, 10, chain, 3.0 + 5e-11, 4.0 - 5e-11), 4);
  EXPECT_EQ(FindNext(ix, pnt, 10, chain, 3.0 + 2e-10, 4.0), -1);
  pnt[4].fl = pnt[6].fl = pnt[8].fl = false;
  EXPECT_EQ(FindNext(ix, pnt, 10, chain, 3.0, 4.0), -1);
}

}  // namespace
