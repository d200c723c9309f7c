// Tracing: the dialog's start-up steps (endpoint table, both curves
// measured) on two road edges of N shuffled segments among N others, with
// the index and, as the baseline, with the plain scan of the whole table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/Work.h"
#include "tool/ChainWalk.h"

namespace {

// Both edges must be traced whole: 4 N entries walked.
void Check(benchmark::State& state, const ChainWalk& walk, double lenA, double lenB) {
  state.counters["LenA"] = lenA;
  state.counters["LenB"] = lenB;
  if (walk.Walked() != 4 * state.range(0)) state.SkipWithError("the edges were not traced whole");
}

// The endpoint table and both curves measured, as the dialog runs them.
void BM_TraceStartup(benchmark::State& state) {
  work::Dialog d(work::CurveFolder(static_cast<int>(state.range(0))));
  TForm1& f = *d.form;
  const TJwwIndPoint p1 = f.JG->IPoints[1], p2 = f.JG->IPoints[2];
  double lenA = 0.0, lenB = 0.0;
  std::unique_ptr<ChainWalk> walk;
  for (auto _ : state) {
    walk = std::make_unique<ChainWalk>(*f.JG);
    lenA = walk->Measure(p1.x, p1.y);
    lenB = walk->Measure(p2.x, p2.y);
  }
  Check(state, *walk, lenA, lenB);
}
BENCHMARK(BM_TraceStartup)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// The index alone, built over the road edges' endpoint table as the
// start-up builds it: on fresh arrays each time, as a start-up has them.
void BM_TraceIndexBuild(benchmark::State& state) {
  work::Dialog d(work::CurveFolder(static_cast<int>(state.range(0))));
  const ChainWalk walk(*d.form->JG);
  std::uint64_t looked = 0;
  for (auto _ : state) {
    PntIndex ix;
    BuildPntIndex(ix, walk.Table(), walk.Count());
    looked = ix.looked;
    benchmark::DoNotOptimize(ix.head.data());
  }
  state.counters["Looked"] = static_cast<double>(looked);
}
BENCHMARK(BM_TraceIndexBuild)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// The baseline: both curves measured with the plain scan, each chain step
// scanning the whole table. The table is built outside the timing, so the
// baseline's figure is, if anything, too low.
void BM_TraceStartupPlainScan(benchmark::State& state) {
  work::Dialog d(work::CurveFolder(static_cast<int>(state.range(0))));
  TForm1& f = *d.form;
  const TJwwIndPoint p1 = f.JG->IPoints[1], p2 = f.JG->IPoints[2];
  double lenA = 0.0, lenB = 0.0;
  std::unique_ptr<ChainWalk> walk;
  for (auto _ : state) {
    state.PauseTiming();
    walk = std::make_unique<ChainWalk>(*f.JG);
    walk->DropIndex();
    state.ResumeTiming();
    lenA = walk->Measure(p1.x, p1.y);
    lenB = walk->Measure(p2.x, p2.y);
  }
  Check(state, *walk, lenA, lenB);
}
// At 100,000 one run takes minutes: it runs once.
BENCHMARK(BM_TraceStartupPlainScan)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
