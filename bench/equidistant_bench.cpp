// The equidistant center line against the division it refines: both curves
// of curves-100000 divided into 100000 parts, and the refinement of the
// 100,001 vertices that division gives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/Work.h"
#include "tool/ChainWalk.h"
#include "tool/Equidistant.h"

namespace {

constexpr int kParts = 100000;

struct Divided {
  std::vector<TPntField2> listA, listB;
  int cntA = 0, cntB = 0;
  double endAx = 0, endAy = 0, endBx = 0, endBy = 0;
};

// Both curves divided as the run divides them by count.
void DivideBoth(ChainWalk& walk, const TJGdata& jg, double lenA, double lenB, Divided& d) {
  const TJwwIndPoint p1 = jg.IPoints[1], p2 = jg.IPoints[2];
  walk.ResetFlags();
  d.listA.assign(kParts + 12, {});
  d.listB.assign(kParts + 12, {});
  walk.Divide(d.cntA, d.listA, p1.x, p1.y, lenA / kParts, kParts + 11, d.endAx, d.endAy);
  walk.Divide(d.cntB, d.listB, p2.x, p2.y, lenB / kParts, kParts + 11, d.endBx, d.endBy);
}

struct Setup {
  explicit Setup(int n) : dialog(work::CurveFolder(n)), jg(*dialog.form->JG), walk(jg) {
    lenA = walk.Measure(jg.IPoints[1].x, jg.IPoints[1].y);
    lenB = walk.Measure(jg.IPoints[2].x, jg.IPoints[2].y);
  }
  work::Dialog dialog;
  const TJGdata& jg;
  ChainWalk walk;
  double lenA = 0, lenB = 0;
};

// Curve 1 and curve 2 divided, as the run divides them.
void BM_DivideBoth(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  Divided d;
  for (auto _ : state) {
    DivideBoth(s.walk, s.jg, s.lenA, s.lenB, d);
    benchmark::DoNotOptimize(d.listA.data());
  }
  state.counters["points"] = std::min(d.cntA, d.cntB);
}
BENCHMARK(BM_DivideBoth)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(work::Repeated);

// EquidistantVertices on the pairs of that division and the end points.
void BM_EquidistantVertices(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  Divided d;
  DivideBoth(s.walk, s.jg, s.lenA, s.lenB, d);
  const int m = std::min(d.cntA, d.cntB);
  std::vector<TPntField2> on1(d.listA.begin(), d.listA.begin() + m);
  std::vector<TPntField2> on2(d.listB.begin(), d.listB.begin() + m);
  on1.push_back({d.endAx, d.endAy});
  on2.push_back({d.endBx, d.endBy});
  std::vector<ChainPiece> c1, c2;
  TraceCurves(s.jg, c1, c2);
  if (c1.size() != static_cast<std::size_t>(state.range(0)) || c2.size() != c1.size())
    state.SkipWithError("the edges were not traced whole");
  std::vector<TPntField2> v;
  for (auto _ : state) {
    v = EquidistantVertices(c1, c2, on1, on2);
    benchmark::DoNotOptimize(v.data());
  }
  state.counters["vertices"] = static_cast<double>(v.size());
}
BENCHMARK(BM_EquidistantVertices)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

}  // namespace
