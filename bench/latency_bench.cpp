// The machine's cost of a read that depends on the read before it, within
// a block the size of the 10,000-segment tracing table and of the
// 100,000-segment one. A chain step is such a read (the next entry is only
// known once the last one is read), so this sets how far the tracing figure
// can scale between the two sizes. Counter: seconds per read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "bench/Work.h"

namespace {

constexpr int kReads = 1 << 20;
constexpr std::size_t kLine = 64 / sizeof(std::uint64_t);

void BM_DependentRead(benchmark::State& state) {
  // One cycle through every 64-byte line of the block, in shuffled order.
  const std::size_t lines = static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / 64;
  std::vector<std::uint64_t> mem(lines * kLine);
  std::vector<std::size_t> order(lines);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin() + 1, order.end(), std::mt19937_64(1));
  for (std::size_t i = 0; i < lines; ++i) mem[order[i] * kLine] = order[(i + 1) % lines] * kLine;
  std::uint64_t at = 0;
  for (auto _ : state) {
    for (int i = 0; i < kReads; ++i) at = mem[at];
    benchmark::DoNotOptimize(at);
  }
  state.counters["per_read"] = benchmark::Counter(
      kReads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// 4 MB: the 10,000-segment table and its index; 32 MB: the 100,000 one.
BENCHMARK(BM_DependentRead)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->Apply(work::Repeated);

}  // namespace
