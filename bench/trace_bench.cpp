// Tracing: the dialog's start-up steps (endpoint table, both curves
// measured) on two road edges of N shuffled segments among N others, with
// the index and, as the baseline, with the plain scan of the whole table.
#include <benchmark/benchmark.h>

#include "bench/Work.h"

namespace {

using A = TForm1Access;

// Both edges must be traced whole: 4 N entries walked.
void Check(benchmark::State& state, const TForm1& f, double lenA, double lenB) {
  state.counters["LenA"] = lenA;
  state.counters["LenB"] = lenB;
  if (A::Walked(f) != 4 * state.range(0)) state.SkipWithError("the edges were not traced whole");
}

// CollectEndPoints and both MeasureCurve, as the dialog runs them.
void BM_TraceStartup(benchmark::State& state) {
  work::Dialog d(work::CurveFolder(static_cast<int>(state.range(0))));
  TForm1& f = *d.form;
  const TJwwIndPoint p1 = f.JG->IPoints[1], p2 = f.JG->IPoints[2];
  double lenA = 0.0, lenB = 0.0;
  for (auto _ : state) {
    A::CollectEndPoints(f);
    lenA = A::MeasureCurve(f, p1.x, p1.y);
    lenB = A::MeasureCurve(f, p2.x, p2.y);
  }
  Check(state, f, lenA, lenB);
}
BENCHMARK(BM_TraceStartup)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// The baseline: both MeasureCurve with the plain scan, each chain step
// scanning the whole table. The table is built outside the timing, so the
// baseline's figure is, if anything, too low.
void BM_TraceStartupPlainScan(benchmark::State& state) {
  work::Dialog d(work::CurveFolder(static_cast<int>(state.range(0))));
  TForm1& f = *d.form;
  const TJwwIndPoint p1 = f.JG->IPoints[1], p2 = f.JG->IPoints[2];
  double lenA = 0.0, lenB = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    A::CollectEndPoints(f);
    A::DropIndex(f);
    state.ResumeTiming();
    lenA = A::MeasureCurve(f, p1.x, p1.y);
    lenB = A::MeasureCurve(f, p2.x, p2.y);
  }
  Check(state, f, lenA, lenB);
}
// At 100,000 one run takes minutes: it runs once.
BENCHMARK(BM_TraceStartupPlainScan)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
