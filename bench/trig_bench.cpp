// The correctly rounded sin, cos and atan2 against the C library's, per call
// on uniformly random arguments in [-10, 10]; and the array forms on the
// same arguments, 32 elements a call as the elliptic walks take them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "helpers/CrMath.h"

namespace {

// Draws two tables of 4096 random arguments, each filled once on first use, and times calls that
// walk them cyclically. The scalar bodies step by one and the array bodies by 32, and the mask
// 4095 in the loops ties them to that table length.
const std::vector<double>& Uniform(unsigned seed) {
  static std::vector<double> v[2];
  // The parity of the seed picks the slot: seed 1 takes v[1] and seed 2 takes v[0]. A seed 3 would
  // get seed 1's table back if that is already filled.
  std::vector<double>& out = v[seed % 2];
  if (out.empty()) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-10, 10);
    out.resize(4096);
    for (double& x : out) x = u(rng);
  }
  return out;
}

template <double (*F)(double)>
void Unary(benchmark::State& state) {
  const std::vector<double>& xs = Uniform(1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F(xs[i]));
    i = (i + 1) & 4095;
  }
}

template <double (*F)(double, double)>
void Binary(benchmark::State& state) {
  const std::vector<double>& ys = Uniform(1);
  const std::vector<double>& xs = Uniform(2);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F(ys[i], xs[i]));
    i = (i + 1) & 4095;
  }
}

void SinCosN(benchmark::State& state) {
  const std::vector<double>& xs = Uniform(1);
  double s[32], c[32];
  std::size_t i = 0;
  for (auto _ : state) {
    CrSinCosN(xs.data() + i, s, c, 32);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(c);
    benchmark::ClobberMemory();
    // 32 divides 4096, so the last block starts at 4064, ends exactly at element 4095, and the
    // index then wraps to 0.
    i = (i + 32) & 4095;
  }
}

void Atan2N(benchmark::State& state) {
  const std::vector<double>& ys = Uniform(1);
  const std::vector<double>& xs = Uniform(2);
  double a[32];
  std::size_t i = 0;
  for (auto _ : state) {
    CrAtan2N(ys.data() + i, xs.data() + i, a, 32);
    benchmark::DoNotOptimize(a);
    benchmark::ClobberMemory();
    i = (i + 32) & 4095;
  }
}

// std::sin, std::cos and std::atan2 are overloaded; these wrappers give the templates one function
// of the exact signature.
double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }
double LibAtan2(double y, double x) { return std::atan2(y, x); }

BENCHMARK(Unary<CrSin>)->Name("BM_Sin/ours");
BENCHMARK(Unary<LibSin>)->Name("BM_Sin/libc");
BENCHMARK(Unary<CrCos>)->Name("BM_Cos/ours");
BENCHMARK(Unary<LibCos>)->Name("BM_Cos/libc");
BENCHMARK(Binary<CrAtan2>)->Name("BM_Atan2/ours");
BENCHMARK(Binary<LibAtan2>)->Name("BM_Atan2/libc");
BENCHMARK(SinCosN)->Name("BM_SinCosN/32");
BENCHMARK(Atan2N)->Name("BM_Atan2N/32");

}  // namespace
