// Growth audit: paths other than the start-up's tracing, each on an
// adversarial input at 100,000 and at 1,000,000. Linear work grows about
// ten times; scripts/bench prints the ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Work.h"
#include "bench/gen/Selection.h"
#include "cli/SvgRender.h"
#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "tool/ChainWalk.h"

namespace {

namespace fs = std::filesystem;

std::u16string U16(const std::string& path) { return fs::path(path).u16string(); }

// Page faults of the process so far that needed no reading.
long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// A file under the scratch folder, written once.
std::string Scratch(const std::string& name, const std::string& bytes) {
  const fs::path p = fs::path(CL_BENCH_WORK) / "growth" / name;
  if (!fs::exists(p)) {
    fs::create_directories(p.parent_path());
    gen::WriteFile(p.string(), bytes);
  }
  return p.string();
}

// The reader and the store's adders: n copies of one line.
void BM_GrowthLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::u16string path = U16(work::PileUpFolder("copies", n) + "/JWC_TEMP.TXT");
  for (auto _ : state) {
    auto jg = std::make_unique<TJGdata>();
    jg->OpenTempFile(path);
    if (jg->EntLineN != n) state.SkipWithError("not every line was loaded");
    state.PauseTiming();
    jg.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GrowthLoad)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// The writer re-emitting the store in curve order: arg 0, one polyline of n
// lines (one curve number); arg 1, n / 2 polylines of two lines each.
void BM_GrowthEntAllp(benchmark::State& state) {
  const bool many = state.range(0) != 0;
  const int n = static_cast<int>(state.range(1));
  std::string text;
  if (many) {
    for (int i = 0; i < n / 2; ++i) {
      text += "pl\n" + std::to_string(i) + " 0 " + std::to_string(i + 1) + " 0\n" +
              std::to_string(i + 1) + " 0 " + std::to_string(i + 1) + " 1\n#\n";
    }
  } else {
    text = "pl\n";
    for (int i = 0; i < n; ++i) text += std::to_string(i) + " 0 " + std::to_string(i + 1) + " 0\n";
    text += "#\n";
  }
  const std::string path =
      Scratch("entallp-" + std::to_string(many) + "-" + std::to_string(n) + ".txt", text);
  TJGdata jg;
  jg.OpenTempFile(U16(path));
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    jg.t_MemN = 0;
    jg.t_Mem.clear();
    jg.S_Init();
    const long before = MinorFaults();
    state.ResumeTiming();
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    state.PauseTiming();
    faults += MinorFaults() - before;
    state.ResumeTiming();
  }
  state.counters["lines"] = jg.t_MemN;
  // Pages first touched by the writer, per iteration: the memory it takes.
  state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
  if (jg.t_MemN < n) state.SkipWithError("lines are missing");
}
BENCHMARK(BM_GrowthEntAllp)
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Args({1, 100000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// The settings file as the dialog reads it: eight lines wanted, n there.
void BM_GrowthSettings(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < n; ++i) text += "12345\r\n";
  const std::u16string path = U16(Scratch("settings-" + std::to_string(n) + ".dat", text));
  for (auto _ : state) {
    std::vector<std::u16string> lines;
    plat::TextEncoding enc{};
    plat::ReadTextLines(path, lines, enc, 8);
    if (static_cast<int>(lines.size()) < 8) state.SkipWithError("the lines were not read");
  }
}
BENCHMARK(BM_GrowthSettings)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// The run on close (the folder's settings divide by count): the flags reset, the start-up's walks
// replayed, both curves divided into 1000 parts and the answer written; on n copies of one line
// alternating two colours (n tiny elements per 1000 parts).
void BM_GrowthRun(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string folder = std::string(CL_BENCH_WORK) + "/growth/run-" + std::to_string(n);
  work::CopyFolder(work::PileUpFolder("two-colours", n), folder);
  work::Dialog d(folder);
  TForm1& f = *d.form;
  for (auto _ : state) {
    f.RunGaibuProc();
    state.PauseTiming();
    f.JG->t_MemN = 0;
    f.JG->t_Mem.clear();
    state.ResumeTiming();
  }
  if (f.Chains()->Walked() != 2 * n) state.SkipWithError("the run did not walk every line");
}
BENCHMARK(BM_GrowthRun)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// Two parallel chains of n unit segments 10 apart, with the indicated
// points at their starts; `middle` adds the n segments halfway between.
std::string Ladder(int n, bool middle) {
  std::string text;
  for (int y : {0, 10}) {
    for (int i = 0; i < n && !middle; ++i) {
      text += std::to_string(i) + " " + std::to_string(y) + " " + std::to_string(i + 1) + " " +
              std::to_string(y) + "\n";
    }
  }
  if (middle) {
    text += "pl\n";
    for (int i = 0; i < n; ++i) text += std::to_string(i) + " 5 " + std::to_string(i + 1) + " 5\n";
    text += "#\n";
  } else {
    text += "hp1 0 0\nhp2 0 10\n";
  }
  return text;
}

// exchange-render: arg 0 draws a selection of two chains of n segments with
// an answer of n lines; arg 1 adds an equidistant answer of n lines and
// measures both answers against the selection's curves, as the program
// does when given all three.
void BM_GrowthRender(benchmark::State& state) {
  const bool measure = state.range(0) != 0;
  const int n = static_cast<int>(state.range(1));
  TJGdata sel, ans;
  sel.OpenTempFile(U16(Scratch("ladder-" + std::to_string(n) + ".txt", Ladder(n, false))));
  ans.OpenTempFile(U16(Scratch("middle-" + std::to_string(n) + ".txt", Ladder(n, true))));
  if (sel.EntLineN != 2 * n || ans.EntLineN != n) state.SkipWithError("the files did not load");
  double worst = 0.0, perVertex = 0.0;
  const long before = MinorFaults();
  for (auto _ : state) {
    const std::string svg = RenderSvg(&sel, &ans, measure ? &ans : nullptr);
    benchmark::DoNotOptimize(svg.data());
    if (measure) {
      // Both answers against one tracing, as exchange-render measures them.
      const std::vector<LineDeviation> d = MeasureDeviations(sel, {&ans, &ans});
      worst = std::max(d[0].worst, d[1].worst);
      perVertex = static_cast<double>(d[0].measured) / d[0].vertices;
      if (d[0].vertices != n + 1) state.SkipWithError("vertices are missing");
    }
  }
  state.counters["worst"] = worst;
  state.counters["pieces_per_vertex"] = perVertex;
  // Pages first touched per iteration: the fresh memory the render takes.
  state.counters["faults"] =
      static_cast<double>(MinorFaults() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GrowthRender)
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Args({1, 100000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

// Division where an element is far longer than its curve: a line of 1570
// units cancelled by an arc of negative radius, so that the curve measures
// about 1e-9, divided into n parts.
void BM_GrowthLongElement(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TJGdata jg;
  jg.OpenTempFile(U16(Scratch("long-element.txt",
                              "-2570.7963267959 0 -1000 0\nci 0 0 -1000 0 90 1 0\n"
                              "0 50 100 50\nhp1 -2570.7963267959 0\nhp2 0 50\n")));
  ChainWalk walk(jg);
  const double x = jg.IPoints[1].x, y = jg.IPoints[1].y;
  const double len = walk.Measure(x, y);
  std::vector<TPntField2> pts;
  int cnt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    walk.ResetFlags();
    pts.assign(static_cast<std::size_t>(n) + 12, {});
    state.ResumeTiming();
    double ex = 0.0, ey = 0.0;
    walk.Divide(cnt, pts, x, y, len / n, n + 11, ex, ey);
  }
  state.counters["length"] = len;
  if (cnt != n + 12) state.SkipWithError("the list was not filled");
}
BENCHMARK(BM_GrowthLongElement)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(work::Repeated);

}  // namespace
