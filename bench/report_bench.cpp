// The widths and sections report of curves-100000 divided into 100000 parts,
// against that division: the chains' pieces from the run's walks, the
// distances and nearest points of the 100,001 vertices, and the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/Work.h"
#include "tool/ChainWalk.h"
#include "tool/SectionReport.h"

namespace {

constexpr int kParts = 100000;

// The report as the run makes it after writing the answer, but into memory:
// its file's bytes without the disk.
void BM_SectionReport(benchmark::State& state) {
  work::Dialog dialog(work::CurveFolder(static_cast<int>(state.range(0))));
  const TJGdata& jg = *dialog.form->JG;
  ChainWalk walk(jg);
  const TJwwIndPoint p1 = jg.IPoints[1], p2 = jg.IPoints[2];
  const double lenA = walk.Measure(p1.x, p1.y), lenB = walk.Measure(p2.x, p2.y);
  // Both curves divided by count, as the run divides them.
  walk.ResetFlags();
  std::vector<TPntField2> listA(kParts + 12), listB(kParts + 12);
  int cntA = 0, cntB = 0;
  double endAx = 0, endAy = 0, endBx = 0, endBy = 0;
  walk.Divide(cntA, listA, p1.x, p1.y, lenA / kParts, kParts + 11, endAx, endAy);
  const int walkA = walk.LastWalk();
  walk.Divide(cntB, listB, p2.x, p2.y, lenB / kParts, kParts + 11, endBx, endBy);
  const int walkB = walk.LastWalk();
  const int m = std::min(cntA, cntB);
  std::vector<TPntField2> line;
  for (int i = 0; i < m; ++i)
    line.push_back({(listA[i].x + listB[i].x) / 2, (listA[i].y + listB[i].y) / 2});
  line.push_back({(endAx + endBx) / 2, (endAy + endBy) / 2});

  std::size_t rows = 0, bytes = 0;
  for (auto _ : state) {
    const std::vector<ChainPiece> c1 = walk.Pieces(walkA), c2 = walk.Pieces(walkB);
    if (c1.size() != static_cast<std::size_t>(state.range(0)) || c2.size() != c1.size())
      state.SkipWithError("the edges were not traced whole");
    const std::vector<SectionRow> r = SectionRows(line, c1, c2);
    const std::string text = SectionReportText(r);
    benchmark::DoNotOptimize(text.data());
    rows = r.size();
    bytes = text.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SectionReport)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(work::Repeated);

}  // namespace
