// Elliptic arcs: one measurement, one walk, and the dialog's start-up and
// run on two chains of tilted elliptic arcs.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/Work.h"
#include "helpers/MyFunc.h"

namespace {

void BM_EllipseArcLength(benchmark::State& state) {
  double sa = 20.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EllipseArcLength(1200.0, -300.0, 1500.0, 0.6, sa, 110.0, 30.0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EllipseArcLength)->Unit(benchmark::kMicrosecond)->Apply(work::Repeated);

// Half of the same arc's length from its start point.
void BM_EllipseArcPointAt(benchmark::State& state) {
  const double len = EllipseArcLength(1200.0, -300.0, 1500.0, 0.6, 20.0, 110.0, 30.0);
  double x0 = 0.0, y0 = 0.0;
  EllipseArcPointAt(1200.0 + 1500.0, -300.0, 1.0, 0.0, 1200.0, -300.0, 1500.0, 0.6, 20.0, 110.0,
                    30.0, x0, y0);
  for (auto _ : state) {
    double rx = 0.0, ry = 0.0;
    EllipseArcPointAt(x0, y0, 1.0, len / 2, 1200.0, -300.0, 1500.0, 0.6, 20.0, 110.0, 30.0, rx, ry);
    benchmark::DoNotOptimize(rx);
    benchmark::DoNotOptimize(ry);
  }
}
BENCHMARK(BM_EllipseArcPointAt)->Unit(benchmark::kMicrosecond)->Apply(work::Repeated);

// The whole dialog on two chains of 1,000 arcs: show (load, start-up), OK
// and the run on close (both curves divided into 10000 parts, the answer
// written).
void BM_EllipticStartupAndRun(benchmark::State& state) {
  const std::string source = work::EllipticFolder(static_cast<int>(state.range(0)));
  const std::string folder = std::string(CL_BENCH_WORK) + "/elliptic-run";
  for (auto _ : state) {
    state.PauseTiming();
    work::CopyFolder(source, folder);
    state.ResumeTiming();
    work::Dialog d(folder);
    if (d.form->Chains()->Walked() != 4 * state.range(0)) {
      state.SkipWithError("the chains were not traced whole");
    }
    d.view.PressOk();
    if (d.view.IsOpen()) state.SkipWithError("OK was refused");
  }
}
BENCHMARK(BM_EllipticStartupAndRun)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

}  // namespace
