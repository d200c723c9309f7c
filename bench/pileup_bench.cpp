// Tracing on piles of coincident ends: the dialog's start-up steps on a
// million copies of one line (in one colour and alternating two), on two
// chains of unit segments beyond 2^40, and on two crowds of distinct ends
// within 1e-11 of each other, at two sizes each.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Work.h"
#include "tool/ChainWalk.h"

namespace {

const char* const kKinds[] = {"copies", "two-colours", "far-chain", "crowd"};

// The endpoint table and both curves measured, as the dialog runs them.
void BM_TracePileUp(benchmark::State& state) {
  const int n = static_cast<int>(state.range(1));
  work::Dialog d(work::PileUpFolder(kKinds[state.range(0)], n));
  TForm1& f = *d.form;
  const TJwwIndPoint p1 = f.JG->IPoints[1], p2 = f.JG->IPoints[2];
  double lenA = 0.0, lenB = 0.0;
  std::unique_ptr<ChainWalk> walk;
  for (auto _ : state) {
    walk = std::make_unique<ChainWalk>(*f.JG);
    lenA = walk->Measure(p1.x, p1.y);
    lenB = walk->Measure(p2.x, p2.y);
  }
  state.counters["LenA"] = lenA;
  state.counters["LenB"] = lenB;
  // Every element is walked by one of the two curves.
  const int walked = walk->Walked();
  if (walked != 2 * (state.range(0) >= 2 ? 2 * n : n)) {
    state.SkipWithError("the pile was not walked whole");
  }
  state.SetLabel(kKinds[state.range(0)]);
}
BENCHMARK(BM_TracePileUp)
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Args({1, 100000})
    ->Args({1, 1000000})
    ->Args({2, 100000})
    ->Args({2, 1000000})
    ->Args({3, 100000})
    ->Args({3, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

}  // namespace
