// The chain walks of the dialog's start-up on their own: both curves
// measured on an endpoint table and index built outside the timing, on the
// road edges (2 x N segments among N) and on two chains of N unit segments
// beyond 2^40. What a step costs, apart from the build.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Work.h"
#include "tool/ChainWalk.h"

namespace {

// Range 0: 0 the road edges, 1 the far chains; range 1: N.
std::string Folder(const benchmark::State& state) {
  const int n = static_cast<int>(state.range(1));
  return state.range(0) == 1 ? work::PileUpFolder("far-chain", n) : work::CurveFolder(n);
}

void BothInputs(benchmark::internal::Benchmark* b) {
  b->Args({0, 100000})->Args({0, 1000000})->Args({1, 100000})->Args({1, 1000000});
  b->Unit(benchmark::kMillisecond);
  work::Repeated(b);
}

void BM_TraceWalks(benchmark::State& state) {
  const bool far = state.range(0) == 1;
  const int n = static_cast<int>(state.range(1));
  work::Dialog d(Folder(state));
  TForm1& f = *d.form;
  const TJwwIndPoint p1 = f.JG->IPoints[1], p2 = f.JG->IPoints[2];
  double lenA = 0.0, lenB = 0.0;
  std::unique_ptr<ChainWalk> walk;
  for (auto _ : state) {
    state.PauseTiming();
    walk.reset();
    walk = std::make_unique<ChainWalk>(*f.JG);
    state.ResumeTiming();
    lenA = walk->Measure(p1.x, p1.y);
    lenB = walk->Measure(p2.x, p2.y);
  }
  state.counters["LenA"] = lenA;
  state.counters["LenB"] = lenB;
  // Both curves are walked whole: 2 N segments, 4 N entries.
  if (walk->Walked() != 4 * n) state.SkipWithError("the curves were not walked whole");
  state.SetLabel(far ? "far-chain" : "road edges");
}
BENCHMARK(BM_TraceWalks)->Apply(BothInputs);

// The endpoint table and its index alone, on the same inputs.
void BM_TraceBuild(benchmark::State& state) {
  const bool far = state.range(0) == 1;
  const int n = static_cast<int>(state.range(1));
  work::Dialog d(Folder(state));
  TForm1& f = *d.form;
  std::unique_ptr<ChainWalk> walk;
  for (auto _ : state) {
    walk.reset();
    walk = std::make_unique<ChainWalk>(*f.JG);
  }
  // Both curves at least: 4 N entries.
  if (walk->Count() < 4 * n) state.SkipWithError("the table is short");
  state.SetLabel(far ? "far-chain" : "road edges");
}
BENCHMARK(BM_TraceBuild)->Apply(BothInputs);

}  // namespace
