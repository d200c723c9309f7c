// The index by coordinates must find exactly the entry the plain scan finds:
// the lowest available one of the chain's attributes within 1e-10 on both
// axes, whatever the coordinates (ties, near misses, huge, non-finite).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <utility>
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
       [](std::mt19937_64& r) {
         const double k = static_cast<double>(r() % 5);
         return Pick(r, {k * 0x1p-30, (k + 0.5) * 0x1p-30, -(k + 0.5) * 0x1p-30,
                         1000 + (k + 0.5) * 0x1p-30, 0x1p18 - (k + 0.5) * 0x1p-30}) +
                Nudge(r);
       }},
      {"many places in one cell, few within 1e-10 of each other",
       [](std::mt19937_64& r) {
         return 3.0 + static_cast<double>(r() % 12) * 1.5e-10 + Pick(r, {0.0, 0.0, 0.0, 5e-11});
       }},
      {"non-finite and beyond the grid",
       [](std::mt19937_64& r) {
         return Pick(r, {kNaN, kInf, -kInf, 1e300, 5.0, 5.0, 5.0 + 1e-10});
       }},
      {"one point shared by all ends", [](std::mt19937_64&) { return 7.25; }},
      {"clusters of coincident ends",
       [](std::mt19937_64& r) {
         return Pick(r, {-1.5, 0.0, 2.0, 2.0, 2.0});
       }},
      {"around 2^19, where within 1e-10 turns into equality",
       [](std::mt19937_64& r) {
         const double v = Pick(r, {0x1p19, -0x1p19});
         return v + Pick(r, {0.0, 0x1p-34, -0x1p-34, 0x1p-33, -0x1p-33, 0x1p-32, -0x1p-32,
                             3 * 0x1p-34, -3 * 0x1p-34});
       }},
      {"chains beyond the grid",
       [](std::mt19937_64& r) {
         return Pick(r, {0x1p40, 0x1p40 + 0x1p-12, 1e15, -7e20, 0x1p19 + 0x1p-33}) + Nudge(r);
       }},
      {"a crowd of distinct places within 1e-11 of each other",
       [](std::mt19937_64& r) { return 0.001 + static_cast<double>(r() % 1000) * 1e-14; }},
      {"a crowd a little wider than 1e-10: not all within reach of each other",
       [](std::mt19937_64& r) { return 1.0 + static_cast<double>(r() % 1000) * 1.5e-13; }},
      // From its middle the whole crowd is within reach, from near its edges
      // only part of it: answers of the whole and of parts take turns, and
      // walked entries lie anywhere when the whole is next asked.
      {"a crowd 1.2e-10 wide, within reach whole from its middle only",
       [](std::mt19937_64& r) { return 1.0 + static_cast<double>(r() % 1000) * 1.2e-13; }},
      {"a crowd on a cell border, across zero",
       [](std::mt19937_64& r) {
         return Pick(r, {0.0, 0.5 * 0x1p-30}) + static_cast<double>(r() % 1000) * 1.5e-13 - 7.5e-11;
       }},
      {"a crowd around 2^19, on one axis the last few doubles before and after",
       [](std::mt19937_64& r) {
         if (r() % 2) return 0x1p19 + 0x1p-34 * static_cast<double>(static_cast<int>(r() % 7) - 3);
         return -0x1p19 + static_cast<double>(r() % 1000) * 1.5e-13;
       }},
      {"NaN coordinates among real ones",
       [](std::mt19937_64& r) {
         return Pick(r, {kNaN, 1.0, 1.0, 2.0, 1.0 + 5e-11});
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
        // Mixed attributes at one point, in each field a chain compares.
        p.col = 1 + static_cast<int>(rng() % 2);
        p.lay = static_cast<int>(rng() % 4 == 0);
        p.lgrp = static_cast<int>(rng() % 8 == 0);
        p.ltp = 1 + static_cast<int>(rng() % 8 == 0);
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
        // A few steps along a chain from an available entry, as the tool
        // takes them: each search at the far end of the element just found,
        // which is where a search may answer from that end's mate.
        for (int a = static_cast<int>(rng() % pn), k = 0; a >= 0 && pnt[a].fl && k < 4; ++k) {
          const TPntField chain = pnt[a];
          const int b = a ^ 1;
          pnt[a].fl = pnt[b].fl = false;
          const int next = FindNext(ix, pnt, pn, chain, pnt[b].x, pnt[b].y);
          ASSERT_EQ(next, FindNextScan(pnt, pn, chain, pnt[b].x, pnt[b].y))
              << c.what << ", round " << round << ", a chain step from " << a;
          a = next;
        }
        const int e = 2 * static_cast<int>(rng() % (pn / 2));
        pnt[e].fl = pnt[e + 1].fl = false;
        // Half way, the flags come back, as for the run after the start-up.
        if (step == pn / 4) {
          for (int i = 0; i < pn; ++i) pnt[i].fl = true;
          ResetPntIndex(ix);
        }
      }
    }
  }
}

TEST(EndpointIndex, LowestIndexAmongCoincidentEnds) {
  // Five ends at one point; the chain continues with the lowest available
  // one of its attributes.
  std::vector<TPntField> pnt(500);
  for (int i = 0; i < 10; ++i) {
    pnt[i] = {i % 2 == 0 ? 3.0 : 100.0 + i,    4.0, i / 2, 0, 0, 1, 1, 0,
              static_cast<std::int8_t>(i % 2), true};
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

TEST(EndpointIndex, WithinTheToleranceTurnsIntoEqualityBeyond2To19) {
  // Doubles in [2^18, 2^19) lie 2^-34 (5.8e-11) apart, those in [2^19, 2^20)
  // 2^-33 (1.16e-10): one step joins below 2^19 and never above it.
  constexpr double kTop = 0x1p19, kUp = 0x1p-33, kDown = 0x1p-34;
  const struct {
    double entry, query;
    bool joins;
  } cases[] = {
      {kTop, kTop, true},
      {kTop - kDown, kTop, true},           // 5.8e-11
      {kTop - 2 * kDown, kTop, false},      // 1.16e-10
      {kTop + kUp, kTop, false},            // 1.16e-10
      {kTop, kTop + kUp, false},            // the same pair the other way round
      {kTop + kUp, kTop + kUp, true},       // beyond 2^19 only the value itself
      {kTop + kUp, kTop + 2 * kUp, false},  //
      {kTop - kDown, kTop - 2 * kDown, true},
      {kTop - kDown, kTop - 3 * kDown, false},
      {0x1p40, 0x1p40, true},
      {0x1p40, 0x1p40 + 0x1p-12, false},  // the next double, 2.4e-4 on
      {1e300, 1e300, true},
      {kInf, kInf, false},  // inf - inf is NaN
      {kNaN, kNaN, false},
  };
  for (const auto& c : cases) {
    for (const double sign : {1.0, -1.0}) {
      for (const bool onY : {false, true}) {
        std::vector<TPntField> pnt(500);
        pnt[0] = {0.0, 0.0, 0, 0, 0, 1, 1, 0, 0, true};
        pnt[1] = {
            onY ? 3.0 : sign * c.entry, onY ? sign * c.entry : 3.0, 0, 0, 0, 1, 1, 0, 1, true};
        const double x = onY ? 3.0 : sign * c.query, y = onY ? sign * c.query : 3.0;
        PntIndex ix;
        BuildPntIndex(ix, pnt, 2);
        const int want = c.joins ? 1 : -1;
        EXPECT_EQ(FindNextScan(pnt, 2, pnt[0], x, y), want) << c.entry << " " << c.query;
        EXPECT_EQ(FindNext(ix, pnt, 2, pnt[0], x, y), want) << c.entry << " " << c.query;
      }
    }
  }
}

// A table of lines, two entries each, as the tool builds it.
struct Lines {
  std::vector<TPntField> pnt;
  int pn = 0;
  void Add(double x1, double y1, double x2, double y2, int col = 1, int lay = 0) {
    pnt.push_back({x1, y1, pn / 2, 0, lay, col, 1, 0, 0, true});
    pnt.push_back({x2, y2, pn / 2, 0, lay, col, 1, 0, 1, true});
    pn += 2;
  }
};

// The start-up's walks: from the entry nearest each indicated point along
// its chain, each element's flags cleared before the search at its far end.
// The entries in the order walked.
std::vector<int> Walk(std::vector<TPntField>& pnt, int pn, PntIndex* ix,
                      std::initializer_list<std::pair<double, double>> from) {
  std::vector<int> walked;
  for (const auto& [fx, fy] : from) {
    int a = ChooseStart(pnt, pn, fx, fy);
    if (a < 0) continue;
    const TPntField chain = pnt[a];
    while (a >= 0) {
      walked.push_back(a);
      const int b = pnt[a].t2 == 0 ? a + 1 : a - 1;
      pnt[a].fl = pnt[b].fl = false;
      a = ix ? FindNext(*ix, pnt, pn, chain, pnt[b].x, pnt[b].y)
             : FindNextScan(pnt, pn, chain, pnt[b].x, pnt[b].y);
    }
  }
  return walked;
}

using Shape = std::function<void(Lines&, int)>;

// The shapes that made a search walk past the same entries again and again.
const struct {
  const char* what;
  Shape make;
  bool walksAll;  // the two walks take every element
  // Looks allowed per entry for two builds and two start-ups: a search looks
  // at every place left in its cell, and a cell of 2^-30 holds about four
  // places 2.5e-10 apart on each axis. Before, the whole pile or lattice at
  // every step.
  int looksPerEntry = 12;
} kShapes[] = {
    {"one point shared by all ends",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) t.Add(5.0, 5.0, 5.0, 5.0);
     },
     true},
    {"copies of one line",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) t.Add(0.0, 0.0, 1.0, 1.0);
     },
     true},
    {"copies of one line alternating two colours",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) t.Add(0.0, 0.0, 1.0, 1.0, 1 + i % 2);
     },
     true},  // a walk in each colour
    {"a polyline drawn ten times over, clusters of coincident ends",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const double k = static_cast<double>(i / 10);
         t.Add(k, 0.0, k + 1.0, 0.0);
       }
     },
     false},
    {"mixed attributes at one point",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) t.Add(0.0, 0.0, 1.0, 1.0, 1 + i % 37, i % 5);
     },
     false},
    {"a chain beyond the grid, in shuffled order",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double x = 0x1p40 + 0x1p-8 * k;
         if (k % 2) {
           t.Add(x, 3e15, x + 0x1p-8, 3e15);
         } else {
           t.Add(x + 0x1p-8, 3e15, x, 3e15);
         }
       }
     },
     true},
    {"a chain through a lattice of places 2.5e-10 apart, all in a cell of 2^-20, in shuffled "
     "order",
     [](Lines& t, int n) {
       constexpr int kRow = 300;
       auto at = [](int k, double& x, double& y) {
         const int r = k / kRow, c = r % 2 ? kRow - 1 - k % kRow : k % kRow;
         x = 1.0 + 2.5e-10 * c;
         y = 1.0 + 2.5e-10 * r;
       };
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         double x1, y1, x2, y2;
         at(k, x1, y1);
         at(k + 1, x2, y2);
         if (k % 2) {
           t.Add(x1, y1, x2, y2);
         } else {
           t.Add(x2, y2, x1, y1);
         }
       }
     },
     true, 40},
    // Distinct ends crowded into one cell, where a list of places would be
    // looked through whole at every step: about n looks per entry. In a
    // crowd's tree each entry walked costs one descent to its leaf when a
    // search next meets it as a node's least: the path and the sibling at
    // each level (2 log2(n / 8), 27 at n = 100,000), its leaf of 8 places
    // and the entry itself; a search pays the same again at each edge of
    // its box that cuts the crowd. Below 45 looks per entry for a start-up,
    // twice, and a few per entry for each build.
    //
    // A crowd wholly within reach of the search wants its lowest available
    // entry: each entry is passed once in ascending order, a few looks per
    // entry for the builds and the bucket, where a descent would cost 39.
    {"a crowd of distinct ends along 1e-11, the tops and bottoms of short lines",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double x = 0.001 + 1e-11 / n * k;
         t.Add(x, 0.0, x, 1.0);
       }
     },
     true, 16},
    // A place of several entries in a crowd: a search meets its later
    // entries as leasts, and finds their place from them.
    {"the same crowd with every line drawn three times",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double x = 0.001 + 1e-11 / n * (k / 3);
         t.Add(x, 0.0, x, 1.0);
       }
     },
     true, 16},
    // Searches from the middle two thirds of the crowd may take its lowest
    // entry, those from its edges want the lowest of the part within reach:
    // each line lies 0.9 of the crowd's width on from the one before, so the
    // next lowest is often out of reach, and the entries walked from the
    // edges lie in the middle of the ascending order when the whole is next
    // asked.
    {"a crowd of distinct ends along 1.2e-10 in x, within reach whole from its middle only",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const double f = static_cast<double>(i) * 0.9001;
         const double x = 1.0 + 1.2e-10 * (f - std::floor(f));
         t.Add(x, 1.0, x, 2.0);
       }
     },
     true, 100},
    {"a crowd of distinct ends along 1.5e-10 in x, not all within reach",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double x = 1.0 + 1.5e-10 / n * k;
         t.Add(x, 1.0, x + 1.0, 1.0 + 5e-11);
       }
     },
     false, 100},
    {"the same crowd in y, in two colours and two layers",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double y = 2.0 + 1.5e-10 / n * k;
         t.Add(0.0, y, 0.0 - 5e-11, y + 3.0, 1 + i % 2, i / 2 % 2);
       }
     },
     false, 100},
    {"a crowd along 1.5e-10 in y on the last doubles before 2^19 and the first after",
     [](Lines& t, int n) {
       // Doubles lie 2^-34 apart below 2^19 and 2^-33 above it.
       const double xs[] = {0x1p19 - 0x1p-33, 0x1p19 - 0x1p-34, 0x1p19, 0x1p19 + 0x1p-33,
                            0x1p19 + 0x1p-32};
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double x = xs[k % 5], y = 1.5e-10 / n * k;
         t.Add(x, y, x, y + 1.0);
       }
     },
     false, 100},
    // The bucket's sort takes -0 and 0 as one coordinate and orders
    // negative ones below: each point here is one place of two entries, one
    // at x = 0 and one at x = -0, the crowd along y below zero.
    {"a crowd below zero in y, at x = 0 and x = -0 alike, two lines a point",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double x = k % 2 ? -0.0 : 0.0, y = -1.0 - 1e-11 / n * (k / 2);
         t.Add(x, y, x, y - 1.0);
       }
     },
     true, 16},
    // Exact places beyond 2^19 on x, the crowd along y: a key of many
    // places, negative on both axes.
    {"a crowd at x = -2^20 along 1e-11 in y",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double y = -3.0 + 1e-11 / n * k;
         t.Add(-0x1p20, y, -0x1p20, y + 1.0);
       }
     },
     true, 16},
    // Two columns 1.5e-10 apart, each 1.2e-10 tall and a little ragged in
    // x: the root splits along x, the columns along y, not in the order of
    // x the bucket's sort leaves. Searches cut the tree's boxes.
    {"a crowd of two ragged columns, split along x at the root and along y below",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n);
         const double x = 1.0 + (k % 2 ? 1.5e-10 : 0.0) + 1e-13 * (k % 7);
         const double y = 1.0 + 1.2e-10 / n * k;
         t.Add(x, y, x + 1.0, y);
       }
     },
     false, 100},
    // The build meets the copies first (it goes in from the highest entry),
    // and a long run of them comes before the lower entries in the bucket.
    {"a crowd whose last lines are copies of one of its places",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k =
             i < n / 2 ? static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n) : 12345 % n;
         const double x = 0.25 + 1e-11 / n * k;
         t.Add(x, 0.0, x, 1.0);
       }
     },
     false, 16},
    // Entries go in from the highest: the copies come first, and the two
    // places' entries lie interleaved in the bucket's lists.
    {"a crowd whose last lines alternate between two of its places",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         const int k = i < n / 2 ? static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % n)
                                 : 7 + i % 2 * 100;
         const double x = -0.5 - 1e-11 / n * k;
         t.Add(x, 0.0, x, 1.0);
       }
     },
     true, 16},
    {"NaN coordinates among copies of one line",
     [](Lines& t, int n) {
       for (int i = 0; i < n; ++i) {
         if (i % 3 == 1) {
           t.Add(kNaN, 0.0, 1.0, kNaN);
         } else {
           t.Add(0.0, 0.0, 1.0, 1.0);
         }
       }
     },
     false},
};

TEST(EndpointIndex, AdversarialShapesWalkAsThePlainScanDoes) {
  for (const auto& shape : kShapes) {
    Lines t;
    shape.make(t, 3000);
    std::vector<TPntField> byScan = t.pnt;
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    const auto from = {std::pair{0.0, 0.0}, std::pair{5.0, 5.0}};
    const std::vector<int> walked = Walk(t.pnt, t.pn, &ix, from);
    EXPECT_EQ(walked, Walk(byScan, t.pn, nullptr, from)) << shape.what;
    // Again after the flags are reset, as the run does.
    for (int i = 0; i < t.pn; ++i) t.pnt[i].fl = byScan[i].fl = true;
    ResetPntIndex(ix);
    EXPECT_EQ(Walk(t.pnt, t.pn, &ix, from), walked) << shape.what;
  }
}

TEST(EndpointIndex, AStartUpLooksAtEachEntryAFewTimes) {
  // Before, a cluster of k coincident ends cost k * k looks: 10^10 here.
  constexpr int kN = 100000;
  for (const auto& shape : kShapes) {
    Lines t;
    shape.make(t, kN);
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    const auto from = {std::pair{0.0, 0.0}, std::pair{0x1p40, 3e15}};
    const std::size_t walked = Walk(t.pnt, t.pn, &ix, from).size();
    // The run: the flags back, the same walks.
    for (int i = 0; i < t.pn; ++i) t.pnt[i].fl = true;
    ResetPntIndex(ix);
    EXPECT_EQ(Walk(t.pnt, t.pn, &ix, from).size(), walked) << shape.what;
    if (shape.walksAll) {
      EXPECT_EQ(walked, static_cast<std::size_t>(kN)) << shape.what;
    }
    // Two builds and two start-ups of walks.
    EXPECT_LE(ix.looked, static_cast<std::uint64_t>(shape.looksPerEntry) * t.pn) << shape.what;
    EXPECT_GT(ix.looked, static_cast<std::uint64_t>(t.pn)) << shape.what;
  }
}

// Every node of a crowd's tree holds the box of its places and their lowest
// entry, and a node of more than a leaf's places splits them in halves
// along its wider side: all of the first half at or below the second on
// that side. Checked from the places themselves, on every crowd the shapes
// make, right after the build (every entry available).
TEST(EndpointIndex, ACrowdsTreeSplitsEachBoxAlongItsWiderSide) {
  constexpr int kLeaf = 8;
  for (const auto& shape : kShapes) {
    Lines t;
    shape.make(t, 3000);
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    for (const PntIndex::Crowd& c : ix.crowds) {
      const PntIndex::CrowdPlace* p = ix.crowdPlaces.data() + c.place;
      std::function<void(int, int, int)> check = [&](int node, int lo, int hi) {
        double x0 = p[lo].x, x1 = p[lo].x, y0 = p[lo].y, y1 = p[lo].y;
        int least = std::numeric_limits<int>::max();
        for (int i = lo; i < hi; ++i) {
          x0 = std::min(x0, p[i].x);
          x1 = std::max(x1, p[i].x);
          y0 = std::min(y0, p[i].y);
          y1 = std::max(y1, p[i].y);
          least = std::min(least, p[i].first);
        }
        const PntIndex::CrowdNode& n = ix.crowdNodes[c.node + node];
        ASSERT_TRUE(n.x0 == x0 && n.x1 == x1 && n.y0 == y0 && n.y1 == y1)
            << shape.what << ", node " << node;
        ASSERT_EQ(ix.crowdLeast[c.node + node], least) << shape.what << ", node " << node;
        if (hi - lo <= kLeaf) return;
        const int mid = lo + (hi - lo) / 2;
        const bool byX = x1 - x0 >= y1 - y0;
        for (int i = lo; i < mid; ++i) {
          for (int j = mid; j < hi; j += 1 + (hi - mid) / 64) {
            ASSERT_LE(byX ? p[i].x : p[i].y, byX ? p[j].x : p[j].y)
                << shape.what << ", node " << node << (byX ? ", along x" : ", along y");
          }
        }
        check(2 * node, lo, mid);
        check(2 * node + 1, mid, hi);
      };
      check(1, 0, c.places);
    }
  }
}

TEST(EndpointIndex, ACrowdHasOnePlaceForEachPoint) {
  // -0 and 0 are one coordinate; lines drawn over each other share places.
  constexpr int kN = 3000;
  const struct {
    const char* what;
    std::function<double(int)> x;
    int points;  // distinct points of each crowd
  } cases[] = {
      {"each point at x = 0 and at x = -0", [](int k) { return k % 2 ? -0.0 : 0.0; }, kN / 2},
      {"each point drawn three times, once at x = -0",
       [](int k) { return k % 3 == 1 ? -0.0 : 0.0; }, kN / 3},
  };
  for (const auto& c : cases) {
    Lines t;
    const int per = kN / c.points;
    for (int i = 0; i < kN; ++i) {
      const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % kN);
      const double x = c.x(k), y = 1e-11 / kN * (k / per);
      t.Add(x, y, x, y + 1.0);
    }
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    ASSERT_EQ(ix.crowds.size(), 2u) << c.what;
    EXPECT_EQ(ix.crowds[0].places, c.points) << c.what;
    EXPECT_EQ(ix.crowds[1].places, c.points) << c.what;
    EXPECT_EQ(ix.crowdPlaces.size(), static_cast<std::size_t>(2 * c.points)) << c.what;
  }
}

// Two keys whose hashes are equal: a crowd of one layer and colour, and one
// at the same points on another layer whose colour and line type are
// worked out so that the hash of its key comes out the same. This follows
// the index's hash step by step; the test checks that the two crowds share
// their tag, so that a change of the hash shows here.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}

std::uint64_t HashBeforeColour(double x, double y, int lgrp, int lay) {
  auto cell = [](double v) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(v * 0x1p30 + 0.5)));
  };
  const std::uint64_t h = Mix(Mix(0x632BE59BD9B4E019ull, cell(x)), cell(y));
  return Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(lgrp)) << 32 |
                    static_cast<std::uint32_t>(lay));
}

TEST(EndpointIndex, CrowdsOfKeysWithEqualHashesStayApart) {
  constexpr int kN = 3000;
  constexpr double kX = 0.25, kStep = 1e-11 / kN;
  // Key a: layer 0, colour 1, line type 1; key b: layer 1 and the colour
  // and line type that give the same hash.
  const std::uint64_t v = HashBeforeColour(kX, 0.0, 0, 0) ^ HashBeforeColour(kX, 0.0, 0, 1) ^
                          (std::uint64_t{1} << 32 | 1u);
  const int col = static_cast<int>(static_cast<std::uint32_t>(v >> 32));
  const int ltp = static_cast<int>(static_cast<std::uint32_t>(v));
  for (const bool bFirst : {false, true}) {
    Lines t;
    for (int i = 0; i < kN; ++i) {
      const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % kN);
      const double x = kX + kStep * k;
      // The bottoms of both keys share a bucket; the tops do not collide.
      const bool b = (k % 3 == 0) == bFirst;
      t.Add(x, 0.0, x, 1.0, b ? col : 1, b ? 1 : 0);
      if (b) t.pnt[t.pn - 2].ltp = t.pnt[t.pn - 1].ltp = ltp;
    }
    std::vector<TPntField> byScan = t.pnt;
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    // Four crowds: the bottoms of each key, the tops of each key.
    ASSERT_EQ(ix.crowds.size(), 4u);
    std::vector<std::uint32_t> bottoms;
    for (const PntIndex::Crowd& c : ix.crowds) {
      if (t.pnt[c.mark].y == 0.0) bottoms.push_back(ix.links[c.mark].tag);
    }
    ASSERT_EQ(bottoms.size(), 2u);
    EXPECT_EQ(bottoms[0], bottoms[1]) << "the two keys no longer share a hash";
    const auto from = {std::pair{0.0, 0.0}, std::pair{kX + 1e-12, 0.0}, std::pair{kX, 1.0}};
    EXPECT_EQ(Walk(t.pnt, t.pn, &ix, from), Walk(byScan, t.pn, nullptr, from));
  }
}

}  // namespace

// A search that arrives at a place of two entries takes its answer from the
// other one without reading the index's lists, where nothing else can be
// within reach. Each case sets up a table where that shortcut would be wrong
// (or right, at a chain's end) and asks step by step; the answers are worked
// out by hand, and the plain scan must give them too.
TEST(EndpointIndex, AStepByItsMateKeepsThePlainScansAnswer) {
  constexpr int kNone = -1, kReset = -2;
  constexpr double kX = 0x1p20 + 1;        // exact on its axis: beyond 2^19
  constexpr double kBorder = 1 + 0x1p-31;  // between the cells of 1 and 1 + 2^-30
  struct Query {
    int walk;  // the element walked before the query, kNone, or kReset: every flag back
    int chain;
    double x, y;
    int want;
  };
  const struct {
    const char* what;
    std::function<void(Lines&)> make;
    std::vector<Query> queries;
  } cases[] = {
      {"two entries at (1, 0), another place of the same attributes 5e-11 away",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0);
         t.Add(0, 0, 1, 0);
         t.Add(1 + 5e-11, 0, 5, 5);
         t.Add(1, 0, 2, 0);
       },
       {{0, 0, 0, 0, 2}, {1, 0, 1, 0, 4}}},
      {"the same beyond 2^19 in x only, the other place 5e-11 away in y",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0);
         t.Add(0, 0, kX, 0);
         t.Add(kX, 5e-11, 5, 5);
         t.Add(kX, 0, 2, 0);
       },
       {{0, 0, 0, 0, 2}, {1, 0, kX, 0, 4}}},
      {"the same beyond 2^19 in y only, the other place 5e-11 away in x",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0);
         t.Add(0, 0, 0, -kX);
         t.Add(5e-11, -kX, 5, 5);
         t.Add(0, -kX, 2, 0);
       },
       {{0, 0, 0, 0, 2}, {1, 0, 0, -kX, 4}}},
      {"two entries just below a cell border, another place 6e-11 away beyond it",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0);
         t.Add(0, 0, kBorder - 3e-11, 0);
         t.Add(kBorder + 3e-11, 0, 5, 5);
         t.Add(kBorder - 3e-11, 0, 2, 0);
       },
       {{0, 0, 0, 0, 2}, {1, 0, kBorder - 3e-11, 0, 4}}},
      {"a third entry joins the place: the lowest one, not the arrival's neighbour",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0);
         t.Add(9, 9, 1, 0);
         t.Add(0, 0, 1, 0);
         t.Add(1, 0, 2, 0);
       },
       {{0, 0, 0, 0, 4}, {2, 0, 1, 0, 3}, {1, 0, 1, 0, 6}}},
      {"a place of two entries with a line of another colour at the same point",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0, 2);
         t.Add(0, 0, 1, 0, 2);
         t.Add(1, 0, 3, 3, 1);
         t.Add(1, 0, 2, 0, 2);
       },
       {{0, 0, 0, 0, 2}, {1, 4, 1, 0, 4}, {kNone, 0, 1, 0, 6}}},
      {"a search far from the entry it arrived by",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0);
         t.Add(0, 0, 1, 0);
         t.Add(1, 0, 2, 0);
         t.Add(5, 5, 6, 6);
       },
       {{0, 0, 0, 0, 2}, {1, 0, 5, 5, 6}}},
      {"the entry arrived by still available, and lower than its mate",
       [](Lines& t) {
         t.Add(-1, 0, 0, 0);
         t.Add(0, 0, 1, 0);
         t.Add(1, 0, 2, 0);
       },
       {{0, 0, 0, 0, 2}, {kNone, 0, 1, 0, 3}}},
      {"the flags back without a rebuild (nothing unlinked): the mate's neighbour available",
       [](Lines& t) {
         t.Add(0, 0, 1, 0);
         t.Add(-1, 0, 0, 0);
         t.Add(1, 0, 2, 0);
       },
       {{1, 2, 0, 0, 0}, {kReset, 0, 1, 0, 1}, {0, 0, 1, 0, 4}}},
      {"a loop closing on its start: the mate walked, no answer",
       [](Lines& t) {
         t.Add(0, 0, 1, 0);
         t.Add(1, 0, 1, 1);
         t.Add(1, 1, 0, 0);
       },
       {{0, 0, 1, 0, 2}, {1, 0, 1, 1, 4}, {2, 0, 0, 0, -1}}},
  };
  for (const auto& c : cases) {
    Lines t;
    c.make(t);
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    for (std::size_t q = 0; q < c.queries.size(); ++q) {
      const Query& s = c.queries[q];
      if (s.walk == kReset) {
        for (TPntField& p : t.pnt) p.fl = true;
        ResetPntIndex(ix);
      } else if (s.walk >= 0) {
        t.pnt[2 * s.walk].fl = t.pnt[2 * s.walk + 1].fl = false;
      }
      const TPntField chain = t.pnt[s.chain];
      EXPECT_EQ(FindNextScan(t.pnt, t.pn, chain, s.x, s.y), s.want) << c.what << ", query " << q;
      EXPECT_EQ(FindNext(ix, t.pnt, t.pn, chain, s.x, s.y), s.want) << c.what << ", query " << q;
    }
  }
}

TEST(EndpointIndex, AStepThroughAJointOfTwoEndsLooksOnce) {
  // Chains whose joints are places of two entries, in shuffled order and
  // directions: every step but a chain's first and last answers from the
  // arrival's mate, one look; through the lists it would be two or more.
  constexpr int kN = 20000;
  const struct {
    const char* what;
    double x0, y0;
    bool distractors;  // lines of another colour and layer from every joint
  } cases[] = {
      {"unit segments near the origin", 0.0, 0.0, false},
      {"unit segments beyond 2^40", 0x1p40, 3e15, false},
      {"segments of 1/8 with a line of another colour and one on another layer at each joint", 10.0,
       -20.0, true},
  };
  for (const auto& c : cases) {
    Lines t;
    const double step = c.distractors ? 0.125 : 1.0;
    for (int i = 0; i < kN; ++i) {
      const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % kN);
      const double x = c.x0 + step * k;
      if (k % 2) {
        t.Add(x, c.y0, x + step, c.y0);
      } else {
        t.Add(x + step, c.y0, x, c.y0);
      }
      if (c.distractors) {
        t.Add(x, c.y0, x, c.y0 + 1, 2);
        t.Add(x, c.y0, x, c.y0 - 1, 1, 1);
      }
    }
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    const std::uint64_t built = ix.looked;
    int steps = 0;
    for (int a = ChooseStart(t.pnt, t.pn, c.x0, c.y0); a >= 0; ++steps) {
      const TPntField chain = t.pnt[a];
      const int b = a ^ 1;
      t.pnt[a].fl = t.pnt[b].fl = false;
      a = FindNext(ix, t.pnt, t.pn, chain, t.pnt[b].x, t.pnt[b].y);
    }
    EXPECT_EQ(steps, kN) << c.what;
    EXPECT_LE(ix.looked - built, static_cast<std::uint64_t>(kN + 8)) << c.what;
  }
}

// The bucket each entry went to, read from the index's lists (no crowds).
std::vector<std::size_t> BucketOf(const PntIndex& ix, int pn) {
  std::vector<std::size_t> at(static_cast<std::size_t>(pn), ix.head.size());
  for (std::size_t b = 0; b < ix.head.size(); ++b) {
    for (int g = ix.head[b]; g >= 0; g = ix.links[g].after) {
      for (int e = g; e >= 0; e = ix.links[e].next) at[e] = b;
    }
  }
  return at;
}

TEST(EndpointIndex, AMateIsForgottenWhenItsBucketIsSortedAtTheEnd) {
  // A place of two entries goes in first, then 16 places of other keys in its
  // bucket, then a second place of its key 5e-11 away: that entry's walk
  // stops after 16 places without passing the first, and the bucket is left
  // to be sorted at the end. The pair must not answer by its mate then.
  constexpr int kPn = 64;  // a table of as many entries has the same buckets
  const std::pair<double, double> p{0.5, 0.0}, q{0.5 + 5e-11, 0.0};
  // Points whose key shares P's bucket, found by building tables of P and
  // 63 other points each.
  std::vector<double> sharing;
  for (int probe = 0; sharing.size() < 16 && probe < 4000; ++probe) {
    Lines t;
    t.Add(p.first, p.second, 1000.0 * probe + 1, 7.0);
    for (int k = 2; k < kPn; k += 2) {
      t.Add(1000.0 * probe + k, 7.0, 1000.0 * probe + k + 1, 7.0);
    }
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    const std::vector<std::size_t> at = BucketOf(ix, t.pn);
    for (int e = 1; e < kPn && sharing.size() < 16; ++e) {
      if (at[e] == at[0]) sharing.push_back(t.pnt[e].x);
    }
  }
  ASSERT_EQ(sharing.size(), 16u);
  Lines t;
  t.Add(q.first, q.second, 200.5, 9.0);                  // 0, 1: Q
  for (const double x : sharing) t.Add(x, 7.0, x, 7.0);  // 2 to 33
  for (int j = 0; t.pn < 58; ++j) t.Add(5000.0 + j, -3.0, 5000.0 + j, -3.0);
  t.Add(p.first, p.second, 300.5, 1.0);  // 58, 59: P's second entry
  t.Add(-1.0, 0.0, 0.0, 0.0);            // 60, 61
  t.Add(0.0, 0.0, p.first, p.second);    // 62, 63: P's first entry
  ASSERT_EQ(t.pn, kPn);
  PntIndex ix;
  BuildPntIndex(ix, t.pnt, t.pn);
  EXPECT_EQ(BucketOf(ix, t.pn)[2], BucketOf(ix, t.pn)[63]);
  const TPntField chain = t.pnt[60];
  t.pnt[60].fl = t.pnt[61].fl = false;
  EXPECT_EQ(FindNext(ix, t.pnt, t.pn, chain, 0.0, 0.0), 62);
  t.pnt[62].fl = t.pnt[63].fl = false;
  // Within 1e-10 of P: Q's entry 0 and P's entry 58; the lowest is 0.
  EXPECT_EQ(FindNextScan(t.pnt, t.pn, chain, p.first, p.second), 0);
  EXPECT_EQ(FindNext(ix, t.pnt, t.pn, chain, p.first, p.second), 0);
  // Arriving by P's lower entry instead, the name of its place, which must
  // have lost its mate too.
  EXPECT_EQ(FindNext(ix, t.pnt, t.pn, chain, 300.5, 1.0), 59);
  t.pnt[58].fl = t.pnt[59].fl = false;
  EXPECT_EQ(FindNext(ix, t.pnt, t.pn, chain, p.first, p.second), 0);
}

// The entries at exactly e's point with e's attributes, e among them.
std::vector<int> SamePlace(const Lines& t, int e) {
  std::vector<int> at;
  for (int k = 0; k < t.pn; ++k) {
    const TPntField &p = t.pnt[k], &q = t.pnt[e];
    if (p.x == q.x && p.y == q.y && p.col == q.col && p.lay == q.lay) at.push_back(k);
  }
  return at;
}

TEST(EndpointIndex, TheFetchesAheadLeadTwoStepsOnAlongTheChain) {
  // Chains of segments in shuffled order and directions whose joints lie far
  // apart: a joint of exactly two ends is a step by a mate. The arrival two
  // steps on is counted out from the table, and along the walk it is the
  // entry the chain arrives by two steps later.
  constexpr int kN = 300;
  const struct {
    const char* what;
    double x0, y0;
    int branchAt;  // a joint where a third line of the chain's colour starts; 0 none
    bool other;    // a line of another colour from every joint
  } cases[] = {
      {"unit segments near the origin", 0.0, 0.0, 0, false},
      {"unit segments beyond 2^40", 0x1p40, -3e15, 0, false},
      {"a joint of three ends half way", 5.0, 5.0, kN / 2, false},
      {"a line of another colour at every joint", -7.0, 2.0, 0, true},
  };
  for (const auto& c : cases) {
    Lines t;
    for (int i = 0; i < kN; ++i) {
      const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 7919) % kN);
      const double x = c.x0 + k;
      if (k % 3 == 0) {
        t.Add(x, c.y0, x + 1, c.y0);
      } else {
        t.Add(x + 1, c.y0, x, c.y0);
      }
      if (c.other) t.Add(x, c.y0, x, c.y0 + 1, 2);
      if (c.branchAt > 0 && k == c.branchAt) t.Add(x, c.y0, x, c.y0 - 1);
    }
    PntIndex ix;
    BuildPntIndex(ix, t.pnt, t.pn);
    ASSERT_EQ(ix.onward.size(), static_cast<std::size_t>(t.pn));
    // Arriving by h, a step goes by a mate when h's place holds h and one
    // other entry: the chain goes on there and arrives by its other end.
    auto byMate = [&t](int h) {
      const std::vector<int> at = SamePlace(t, h);
      return at.size() == 2 ? (at[0] == h ? at[1] : at[0]) ^ 1 : -1;
    };
    int pairs = 0;
    for (int h = 0; h < t.pn; ++h) {
      const int once = byMate(h);
      const int want = once >= 0 ? byMate(once) : -1;
      pairs += want >= 0;
      EXPECT_EQ(ix.onward[h].twoOn, want) << c.what << ", entry " << h;
    }
    // Every joint but the ends and the branch joins two ends of the chain.
    EXPECT_GE(pairs, 2 * (kN - 4)) << c.what;
    // Along the walk from the chain's start.
    std::vector<int> arrivals;
    for (int a = ChooseStart(t.pnt, t.pn, c.x0, c.y0); a >= 0;) {
      const TPntField chain = t.pnt[a];
      const int b = a ^ 1;
      t.pnt[a].fl = t.pnt[b].fl = false;
      arrivals.push_back(b);
      a = FindNextScan(t.pnt, t.pn, chain, t.pnt[b].x, t.pnt[b].y);
    }
    ASSERT_GE(arrivals.size(), static_cast<std::size_t>(c.branchAt > 0 ? c.branchAt : kN))
        << c.what;
    for (std::size_t i = 0; i + 2 < arrivals.size(); ++i) {
      const int h = arrivals[i];
      if (ix.onward[h].twoOn >= 0) {
        EXPECT_EQ(ix.onward[h].twoOn, arrivals[i + 2]) << c.what << ", step " << i;
      }
    }
  }
}

TEST(EndpointIndex, ABuildOverAnotherTableOfTheSameSizeKeepsNothingOfTheFirst) {
  // One index built twice: over a chain, whose joints are all mates, then
  // over the same lines in another order, where every old link and mate
  // names the wrong entry. The second build must write every entry again.
  constexpr int kN = 500;
  Lines first, second;
  for (int i = 0; i < kN; ++i) {
    first.Add(i, 0.0, i + 1, 0.0);
    const int k = static_cast<int>((static_cast<std::uint64_t>(i) * 211) % kN);
    second.Add(k + 1, 0.0, k, 0.0);
  }
  // An entry that joins nothing (NaN) takes no part in the build's lists,
  // yet its mate is written too.
  second.pnt[7].x = std::numeric_limits<double>::quiet_NaN();
  PntIndex ix;
  BuildPntIndex(ix, first.pnt, first.pn);
  BuildPntIndex(ix, second.pnt, second.pn);
  std::vector<TPntField> scan = second.pnt;
  EXPECT_EQ(Walk(second.pnt, second.pn, &ix, {{0.0, 0.0}}),
            Walk(scan, second.pn, nullptr, {{0.0, 0.0}}));
  // The steps read the mates from their copy beside the arrivals two on.
  ASSERT_EQ(ix.onward.size(), static_cast<std::size_t>(second.pn));
  for (int h = 0; h < second.pn; ++h) {
    const std::vector<int> at = SamePlace(second, h);
    const int want = at.size() == 2 ? (at[0] == h ? at[1] : at[0]) : -1;
    EXPECT_EQ(std::max(ix.mate[h], -1), want) << h;
    EXPECT_EQ(std::max(ix.onward[h].mate, -1), want) << h;
  }
}

TEST(EndpointIndex, ABuildOfManyBucketsListsEachPointOnceAndInOrder) {
  // Enough entries that the build puts them in a bucket range at a time:
  // a hundred by a hundred points of whole numbers, some moved by 5e-11 (a
  // second place of the same key in the point's cell), two colours and two
  // layers, so that places hold one to several entries. Checked against
  // the table itself, grouped by exact point and attributes.
  constexpr int kLines = 40000;
  std::mt19937_64 rng(11);
  Lines t;
  auto coord = [&rng] { return static_cast<double>(rng() % 100) + (rng() % 8 == 0 ? 5e-11 : 0.0); };
  for (int i = 0; i < kLines; ++i) {
    const double x1 = coord(), y1 = coord(), x2 = coord(), y2 = coord();
    t.Add(x1, y1, x2, y2, 1 + static_cast<int>(rng() % 2), static_cast<int>(rng() % 3 == 0));
  }
  for (int i = 0; i < 50; ++i) t.pnt[static_cast<std::size_t>(rng() % t.pn)].y = kNaN;
  using Point = std::tuple<int, int, double, double>;  // layer, colour, x, y
  auto pointOf = [&t](int e) {
    const TPntField& p = t.pnt[e];
    return Point{p.lay, p.col, p.x, p.y};
  };
  std::map<Point, std::vector<int>> groups;
  // Places of each layer, colour and whole point: more than one means the
  // key has another place in the cell.
  std::map<Point, int> placesNear;
  for (int e = 0; e < t.pn; ++e) {
    if (std::isnan(t.pnt[e].y)) continue;
    std::vector<int>& g = groups[pointOf(e)];
    g.push_back(e);
    if (g.size() == 1) {
      ++placesNear[{t.pnt[e].lay, t.pnt[e].col, std::round(t.pnt[e].x), std::round(t.pnt[e].y)}];
    }
  }
  PntIndex ix;
  BuildPntIndex(ix, t.pnt, t.pn);
  std::size_t listed = 0;
  for (std::size_t b = 0; b < ix.head.size(); ++b) {
    ASSERT_GE(ix.head[b], -1) << "bucket " << b;
    for (int g = ix.head[b]; g >= 0; g = ix.links[g].after) {
      ASSERT_EQ(ix.links[g].first, g) << "a place named by its first entry";
      std::vector<int> place;
      for (int e = g; e >= 0; e = ix.links[e].next) place.push_back(e);
      // The place's entries, ascending, are exactly those of its point.
      EXPECT_EQ(place, groups[pointOf(g)]) << "place " << g;
      listed += place.size();
    }
  }
  std::size_t finite = 0;
  for (const auto& [point, entries] : groups) finite += entries.size();
  EXPECT_EQ(listed, finite);
  // A mate exactly where a place holds two entries and its key no other
  // place: no bucket of this table has places enough to be sorted late.
  for (const auto& [point, entries] : groups) {
    const auto& [lay, col, x, y] = point;
    const bool alone = placesNear[{lay, col, std::round(x), std::round(y)}] == 1;
    for (const int e : entries) {
      const int want = entries.size() == 2 && alone ? entries[0] + entries[1] - e : -1;
      EXPECT_EQ(std::max(ix.mate[e], -1), want) << "entry " << e;
    }
  }
  for (int q = 0; q < 1000; ++q) {
    const TPntField& chain = t.pnt[static_cast<std::size_t>(rng() % t.pn)];
    const TPntField& at = t.pnt[static_cast<std::size_t>(rng() % t.pn)];
    const double x = at.x + Nudge(rng), y = at.y;
    ASSERT_EQ(FindNext(ix, t.pnt, t.pn, chain, x, y), FindNextScan(t.pnt, t.pn, chain, x, y))
        << "query (" << x << ", " << y << ")";
  }
}

// The start of a curve: the available entry nearest the indicated point, the
// lowest among equal distances, as the distances themselves order them.
TEST(EndpointIndex, AStartIsTheNearestAvailableEntryByItsRoundedDistance) {
  struct End {
    double x, y;
    bool fl;
  };
  const struct {
    const char* what;
    std::vector<End> ends;
    double x, y;
    int start;
  } cases[] = {
      // 1 + 2^-52 and 1 have the same root: the distances tie.
      {"equal distances, the larger sum first", {{1, 0x1p-26, true}, {1, 0, true}}, 0, 0, 0},
      {"equal distances, the smaller sum first", {{1, 0, true}, {1, 0x1p-26, true}}, 0, 0, 0},
      {"a nearer entry later", {{3, 4, true}, {0, 2, true}, {0, -1, true}}, 0, 0, 2},
      {"walked entries passed", {{0, 0, false}, {5, 0, true}, {2, 0, true}}, 0, 0, 2},
      {"a NaN entry first is kept", {{kNaN, 0, true}, {1, 0, true}}, 0, 0, 0},
      {"a NaN entry later is passed", {{1, 0, true}, {kNaN, 0, true}, {0.5, 0, true}}, 0, 0, 2},
      {"distances that overflow tie", {{kInf, 0, true}, {1e300, 0, true}}, 0, 0, 0},
      {"a NaN point", {{1, 0, true}, {2, 0, true}}, kNaN, 0, 0},
      {"nothing available", {{1, 0, false}, {2, 0, false}}, 0, 0, -1},
  };
  for (const auto& c : cases) {
    std::vector<TPntField> pnt(500);
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      pnt[i].x = c.ends[i].x;
      pnt[i].y = c.ends[i].y;
      pnt[i].fl = c.ends[i].fl;
    }
    EXPECT_EQ(ChooseStart(pnt, static_cast<int>(c.ends.size()), c.x, c.y), c.start) << c.what;
  }
  // Random tables against the distances compared one by one, with many
  // near ties: coordinates a few units in the last place apart.
  std::mt19937_64 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int pn = 2 + static_cast<int>(rng() % 60);
    std::vector<TPntField> pnt(static_cast<std::size_t>(pn));
    for (TPntField& p : pnt) {
      p.x = Pick(rng, {1.0, -1.0, 3.0, 0.0}) * (1 + static_cast<double>(rng() % 4) * 0x1p-52);
      p.y = Pick(rng, {0.0, 0x1p-26, -0x1p-27, 4.0}) + static_cast<double>(rng() % 3) * 0x1p-50;
      p.fl = rng() % 5 != 0;
    }
    const double x = Pick(rng, {0.0, 1e-9, -2.0}), y = Pick(rng, {0.0, 1e-300, 2.0});
    int best = -1;
    double bestDist = 0.0;
    for (int i = 0; i < pn; ++i) {
      if (!pnt[i].fl) continue;
      const double dx = x - pnt[i].x, dy = y - pnt[i].y;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (best < 0 || d < bestDist) {
        best = i;
        bestDist = d;
      }
    }
    ASSERT_EQ(ChooseStart(pnt, pn, x, y), best) << "round " << round;
  }
}
