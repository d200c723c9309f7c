// Loading and writing the exchange file: a file of 1,000,000 lines of every
// kind against merely reading its bytes, and writing an answer of as many
// lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/Work.h"
#include "exchange/JwwGaibu.h"
#include "helpers/MyFunc.h"
#include "platform/FileSystem.h"

namespace {

std::u16string U16(const std::string& path) { return std::filesystem::path(path).u16string(); }

// The floor: the file's bytes into memory. Arg 0: into fresh memory, as a
// load does it; 1: into the same buffer again, memory the process already
// holds.
void BM_ReadBytes(benchmark::State& state) {
  const std::u16string path = U16(work::MillionLineFile(false));
  const bool reuse = state.range(0) != 0;
  plat::Bytes kept;
  std::int64_t size = 0;
  for (auto _ : state) {
    plat::Bytes fresh;
    plat::Bytes& bytes = reuse ? kept : fresh;
    plat::ReadFileBytes(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
    size = static_cast<std::int64_t>(bytes.size());
    state.PauseTiming();
    fresh = plat::Bytes();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.SetLabel(reuse ? "same buffer" : "fresh memory");
}
BENCHMARK(BM_ReadBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(work::Repeated);

// One OpenTempFile of the file per iteration, its bytes counted.
void LoadEach(benchmark::State& state, const std::string& file, bool ansi) {
  const std::u16string path = U16(file);
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    auto jg = std::make_unique<TJGdata>();
    jg->OpenTempFile(path);
    benchmark::DoNotOptimize(jg->EntN);
    state.PauseTiming();
    jg.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.SetLabel(ansi ? "ANSI" : "UTF-8");
}

// OpenTempFile: decoding, splitting and parsing into the store. Arg 0: UTF-8
// with byte-order mark; 1: the ANSI code page.
void BM_OpenTempFile(benchmark::State& state) {
  const bool ansi = state.range(0) != 0;
  LoadEach(state, work::MillionLineFile(ansi), ansi);
}
BENCHMARK(BM_OpenTempFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(work::Repeated);

// Loading a file of 1,000,000 short lines (about 31 bytes each). Arg 0:
// UTF-8 without byte-order mark; 1: the ANSI code page.
void BM_OpenShortLines(benchmark::State& state) {
  const bool ansi = state.range(0) != 0;
  LoadEach(state, work::ShortLineFile(ansi), ansi);
}
BENCHMARK(BM_OpenShortLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(work::Repeated);

// SaveTempFile with 1,000,000 output lines: the segments of a polyline.
void BM_SaveTempFile(benchmark::State& state) {
  const std::u16string path = U16(std::string(CL_BENCH_WORK) + "/save/JWC_TEMP.TXT");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  TJGdata jg;
  jg.MojiCode = state.range(0) == 0;
  jg.S_PLineStart();
  for (int i = 0; i < 999998; ++i) {
    jg.S_Line(i * 1.25, 1000.0 / (i + 1), (i + 1) * 1.25, 1000.0 / (i + 2));
  }
  jg.S_PLineEnd();
  for (auto _ : state) {
    benchmark::DoNotOptimize(jg.SaveTempFile(path));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  state.counters["lines"] = jg.t_MemN;
  state.SetLabel(jg.MojiCode ? "UTF-8" : "ANSI");
}
BENCHMARK(BM_SaveTempFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(work::Repeated);

}  // namespace
